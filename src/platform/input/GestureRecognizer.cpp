/*
 * Holds the touches a gesture follows and runs its state changes. Subclasses can collect touches
 * with AddTrackedTouch and report progress through SetState, which may fire the event and end in
 * Reset. The default handlers claim nothing.
 */
#include "platform/input/GestureRecognizer.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace brisal {

const char* GestureRecognizerStateName(GestureRecognizerState state) {
    switch (state) {
        case GestureRecognizerState::Possible:
            return "possible";
        case GestureRecognizerState::Began:
            return "began";
        case GestureRecognizerState::FailedOrEnded:
            return "failed or ended";
        case GestureRecognizerState::RecognizedAndStillRecognizing:
            return "recognized and still recognizing";
        case GestureRecognizerState::Recognized:
            return "recognized";
    }
    return "unknown";
}

bool GestureRecognizer::IsTracking(const Touch& touch) const {
    // Compares the record's address, not its finger id: the input system makes a new record for a
    // new touch-down, so the same finger pressed again is not tracked.
    return std::any_of(trackedTouches_.begin(), trackedTouches_.end(),
                       [&](const TouchRef& t) { return t.get() == &touch; });
}

void GestureRecognizer::Reset() {
    trackedTouches_.clear();
    state_ = GestureRecognizerState::Possible;
    OnReset();
}

bool GestureRecognizer::touchesBegan(const TouchList&) {
    return false;
}
void GestureRecognizer::touchesMoved(const TouchList&) {}
void GestureRecognizer::touchesEnded(const TouchList&) {}

void GestureRecognizer::SetState(GestureRecognizerState state) {
    state_ = state;
    // The event fires before the reset below, so its handler can still read the tracked touches.
    // Both tests use the argument, so Recognized resets even when the handler has already changed
    // state_.
    if (state == GestureRecognizerState::RecognizedAndStillRecognizing ||
        state == GestureRecognizerState::Recognized) {
        fireRecognizedEvent();
    }
    if (state == GestureRecognizerState::FailedOrEnded || state == GestureRecognizerState::Recognized) {
        Reset();
    }
}

bool GestureRecognizer::AddTrackedTouch(const TouchRef& touch) {
    // RemoveTrackedTouchesIf dereferences the entries, so null must not get into the list.
    if (!touch) {
        Log::Warning("[Gestures] A recogniser was asked to track a missing touch; ignored");
        return false;
    }
    if (IsTracking(*touch)) return false;
    trackedTouches_.push_back(touch);
    return true;
}

}  // namespace brisal
