/*
 * Pointer clicks and clicks from code share one path, Click, which holds the interactable check;
 * press and release are passed straight on as signals.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiSystem.h"

namespace brisal {

void Button::Click() {
    if (!IsInteractable()) return;
    if (UiSystem* ui = UiSystem::Current(); ui && announceClicks) ui->buttonClicked.Raise(*this);
    onClick.Raise();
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
