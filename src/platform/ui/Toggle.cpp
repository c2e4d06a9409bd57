/*
 * Keeps a switch's graphic in step with its state; listeners run after both have changed, and not
 * when the value stays the same.
 */
#include "platform/ui/Toggle.h"

namespace brisal {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const UiPointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace brisal
