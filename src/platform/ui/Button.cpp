#include "platform/ui/Button.h"

namespace brisal {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const UiPointerEvent&) {
    Click();
}
void Button::Pressed(const UiPointerEvent&) {
    onPress.Raise();
}
void Button::Released(const UiPointerEvent&) {
    onRelease.Raise();
}

}  // namespace brisal
