#pragma once
// The base of every touch gesture. The gesture manager hands a recogniser, once per frame, the
// touches that began, then those that moved, then those that ended or were cancelled, each call
// only when its list is not empty. A recogniser keeps the touches it follows and a state:
//
//   Possible (0) -> Began (1) -> RecognizedAndStillRecognizing (3) ... -> FailedOrEnded (2)
//                                              or Recognized (4)
//
// Setting the state to 3 or 4 calls fireRecognizedEvent(); setting it to 2 or 4 then resets the
// recogniser: its tracked touches are cleared and it is Possible again. Subclasses override the
// touch handlers, fireRecognizedEvent() and OnReset() (for their own per-touch data).

#include "platform/input/InputSystem.h"
#include "platform/input/Touch.h"

namespace brisal {

enum class GestureRecognizerState {
    Possible = 0,
    Began = 1,
    FailedOrEnded = 2,
    RecognizedAndStillRecognizing = 3,
    Recognized = 4,
};

const char* GestureRecognizerStateName(GestureRecognizerState state);

class GestureRecognizer {
public:
    GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual ~GestureRecognizer() = default;

    GestureRecognizerState State() const { return state_; }
    const TouchList& TrackedTouches() const { return trackedTouches_; }
    bool IsTracking(const Touch& touch) const;
    // The screen density of the frame being fed (set by the gesture manager before each frame).
    float PixelsPerCm() const { return pixelsPerCm_; }

    // Drops every tracked touch and returns to Possible; fingers already down are not picked up
    // again, a new touch-down is needed.
    void Reset();

    // Return true to claim the began touches this recogniser now tracks: recognisers registered
    // after it do not see them.
    virtual bool touchesBegan(const TouchList& touches);
    virtual void touchesMoved(const TouchList& touches);
    virtual void touchesEnded(const TouchList& touches);

protected:
    void SetState(GestureRecognizerState state);
    virtual void fireRecognizedEvent() {}
    virtual void OnReset() {}

    bool AddTrackedTouch(const TouchRef& touch);
    // Removes the tracked touches for which remove(touch) is true; returns how many went.
    template <typename Pred>
    std::size_t RemoveTrackedTouchesIf(Pred remove) {
        return std::erase_if(trackedTouches_, [&](const TouchRef& t) { return remove(*t); });
    }

private:
    friend class GestureManager;

    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    TouchList trackedTouches_;
    float pixelsPerCm_ = InputSystem::kDefaultDpi / InputSystem::kCmPerInch;
};

}  // namespace brisal
