/*
 * Keeps one pressed flag from pointer events and recomputes the tint from it and the interactable
 * state on every late update, so a direct write to interactable shows without its setter doing
 * more.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace brisal {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::StateOf(object()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const UiPointerEvent& e) {
    pressed_ = true;
    UpdateTint();
    Pressed(e);
}

void Selectable::OnPointerUp(const UiPointerEvent& e) {
    // A release with no recorded press, such as after OnDisable cleared it, does not reach
    // Released.
    if (!pressed_) return;
    pressed_ = false;
    UpdateTint();
    Released(e);
}

void Selectable::OnDisable() {
    pressed_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    const bool usable = interactable && CanvasGroup::StateOf(object()).interactable;
    g->SetTint(!usable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace brisal
