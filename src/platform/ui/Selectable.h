#pragma once
// Base of the controls a player presses (Button, Toggle, Slider). A selectable reacts only when it
// is interactable and the canvas groups above it are too; it tints its target graphic (its own
// object's graphic unless one is named) to show normal, pressed and disabled states.
// "Clickable" is the game's word for interactable. A focusable selectable can also be reached with
// the d-pad, the stick or the arrow keys and pressed with A or Enter (UiSystem's focus); controls
// that have buttons of their own on a pad (the in-flight fire and ability controls) set it off.

#include "platform/engine/ContentRefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiBehaviour.h"

namespace brisal {

class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    Color normalColor{1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    ComponentRef<Graphic> targetGraphic;
    bool focusable = true;

    bool clickable() const { return interactable; }
    void SetClickable(bool on) { interactable = on; }
    void SetInteractable(bool on) { interactable = on; }

    bool TakesPress() const override { return true; }
    bool IsInteractable() const override;
    bool IsPressed() const { return pressed_; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(const UiPointerEvent& e) override;
    void OnPointerUp(const UiPointerEvent& e) override;
    void OnLateUpdate() override { UpdateTint(); }
    void OnDisable() override;

protected:
    // For subclasses that add their own reaction.
    virtual void Pressed(const UiPointerEvent& /*e*/) {}
    virtual void Released(const UiPointerEvent& /*e*/) {}
    void UpdateTint();

private:
    bool pressed_ = false;
};

}  // namespace brisal
