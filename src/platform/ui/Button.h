#pragma once
// A pressable control. onPress when the pointer goes down on it, onRelease when the pointer comes
// up (wherever it is), onClick when it comes up on the button again without a drag. A button that
// is not clickable (or lies under a group that is not interactable) raises nothing.
//
// Every click is also announced on the UI system's buttonClicked, before onClick runs, so one
// listener can give every button the same feedback (the game's click sound). Controls that are
// held rather than clicked (a fire control) set announceClicks false.

#include "platform/engine/Signal.h"
#include "platform/ui/Selectable.h"

namespace brisal {

class Button : public Selectable {
public:
    Signal<> onClick;
    Signal<> onPress;
    Signal<> onRelease;
    bool announceClicks = true;

    // Clicks from code, as the test driver and the back key do; ignored when not interactable.
    void Click();

    void OnPointerClick(const UiPointerEvent& e) override;

protected:
    void Pressed(const UiPointerEvent& e) override;
    void Released(const UiPointerEvent& e) override;
};

}  // namespace brisal
