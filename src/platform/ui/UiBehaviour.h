#pragma once
// Base of UI components that react to the pointer (buttons, toggles, sliders, scroll views). The UI
// system hit-tests the graphics, then walks up from the object hit to the first behaviour that
// takes presses and the first that takes drags, and calls these hooks on them.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace brisal {

struct UiPointerEvent {
    Vec2 position{0.f};       // pixels, origin bottom-left
    Vec2 delta{0.f};          // since the previous pointer event
    Vec2 pressPosition{0.f};  // where the pointer went down
};

class UiBehaviour : public Component {
public:
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    // False: the behaviour is hit (it still hides what is under it) but ignores the pointer.
    virtual bool IsInteractable() const { return true; }

    virtual void OnPointerDown(const UiPointerEvent& /*e*/) {}
    // The pointer was lifted (or the press was cancelled or taken over by a drag).
    virtual void OnPointerUp(const UiPointerEvent& /*e*/) {}
    // The pointer went down and came up on this behaviour without dragging.
    virtual void OnPointerClick(const UiPointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const UiPointerEvent& /*e*/) {}
    virtual void OnDrag(const UiPointerEvent& /*e*/) {}
    virtual void OnEndDrag(const UiPointerEvent& /*e*/) {}
};

}  // namespace brisal
