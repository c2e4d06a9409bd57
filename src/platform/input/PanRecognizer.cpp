/*
 * Follows fingers through three handlers: touchesBegan fills the tracked set, touchesMoved turns
 * the shift of the fingers' mean position into a step and a path length, and touchesEnded drops
 * lifted fingers and ends the gesture when too few remain. They share previousCentroid_, which is
 * measured again when fingers join or leave, so that only movement counts as travel. OnReset
 * clears the measurements but keeps the limits and the subscribers.
 */
#include "platform/input/PanRecognizer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/Log.h"

namespace brisal {

using GS = GestureRecognizerState;

PanRecognizer::PanRecognizer(float minPanDistanceCm, int minimumNumberOfTouches, int maximumNumberOfTouches)
    : minPanDistanceCm_(minPanDistanceCm),
      minimumNumberOfTouches_(minimumNumberOfTouches),
      maximumNumberOfTouches_(maximumNumberOfTouches) {
    // The finite test is needed because NaN < 0 is false, and an infinite distance could never be
    // reached. Zero is accepted.
    if (!std::isfinite(minPanDistanceCm_) || minPanDistanceCm_ < 0.f) {
        Log::Warning("[Gestures] Pan minimum distance {} cm is not usable; using {}", minPanDistanceCm,
                     kDefaultMinPanDistanceCm);
        minPanDistanceCm_ = kDefaultMinPanDistanceCm;
    }
    // Both limits are replaced even when only one is bad, so 0..5 becomes 1..2, not 1..5.
    if (minimumNumberOfTouches_ < 1 || maximumNumberOfTouches_ < minimumNumberOfTouches_) {
        Log::Warning("[Gestures] Pan touch range {}..{} is not usable; using 1..2", minimumNumberOfTouches,
                     maximumNumberOfTouches);
        minimumNumberOfTouches_ = 1;
        maximumNumberOfTouches_ = 2;
    }
}

int PanRecognizer::Subscribe(RecognizedHandler handler) {
    const int id = nextHandlerId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void PanRecognizer::Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

bool PanRecognizer::TrackedCountInRange() const {
    const auto count = static_cast<int>(TrackedTouches().size());
    return count >= minimumNumberOfTouches_ && count <= maximumNumberOfTouches_;
}

glm::vec2 PanRecognizer::Centroid() const {
    const TouchList& tracked = TrackedTouches();
    if (tracked.empty()) return glm::vec2(0.f);
    glm::vec2 sum(0.f);
    for (const TouchRef& touch : tracked) sum += touch->position;
    return sum / static_cast<float>(tracked.size());
}

bool PanRecognizer::touchesBegan(const TouchList& touches) {
    const auto atMaximum = [this] {
        return static_cast<int>(TrackedTouches().size()) >= maximumNumberOfTouches_;
    };
    // Once the gesture has begun, further fingers may join until the maximum is reached.
    if (State() != GS::Possible) {
        if (State() != GS::Began && State() != GS::RecognizedAndStillRecognizing) return false;
        if (atMaximum()) return false;
    }
    for (const TouchRef& touch : touches) {
        // Checked for each finger, since one batch can hold several: with a maximum of 2 and one
        // tracked, only the first new finger is taken.
        if (atMaximum()) break;
        if (touch && touch->phase == TouchPhase::Began) AddTrackedTouch(touch);
    }
    // A finger joining moves the centre; that jump is not a drag.
    previousCentroid_ = Centroid();
    // With a minimum of 2, the first finger is tracked without starting anything and the second
    // brings Began. A pan that is already reporting keeps its state.
    if (TrackedCountInRange() && State() != GS::RecognizedAndStillRecognizing) SetState(GS::Began);
    return false;
}

void PanRecognizer::touchesMoved(const TouchList&) {
    if (!TrackedCountInRange()) return;
    const glm::vec2 centroid = Centroid();
    deltaTranslation_ = centroid - previousCentroid_;
    previousCentroid_ = centroid;
    // This sums path length, not distance from the start: 0.3 cm out and 0.3 cm back make 0.6,
    // which passes the default of 0.5.
    totalMovementCm_ += glm::length(deltaTranslation_) / PixelsPerCm();
    // Only Began is held back, so after the first report even tiny moves are reported.
    if (State() == GS::Began && totalMovementCm_ < minPanDistanceCm_) return;
    SetState(GS::RecognizedAndStillRecognizing);
}

void PanRecognizer::touchesEnded(const TouchList& touches) {
    // Cancelled fingers go as ended ones do: a finger the system took away never comes back, and
    // keeping it would hold a tracking slot until the recogniser is removed.
    const auto gone = [&](const Touch& t) {
        const bool listed =
            std::any_of(touches.begin(), touches.end(), [&](const TouchRef& r) { return r.get() == &t; });
        return listed && !t.IsDown();
    };
    // Lifting the finger at x = 200 from a pair at 100 and 200 shifts the centre from 150 to 100;
    // measuring again keeps that jump out of the next step.
    if (RemoveTrackedTouchesIf(gone) > 0) previousCentroid_ = Centroid();
    if (static_cast<int>(TrackedTouches().size()) < minimumNumberOfTouches_) SetState(GS::FailedOrEnded);
}

void PanRecognizer::fireRecognizedEvent() {
    // A copy, so a handler may unsubscribe (or subscribe) while being called.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) {
        if (handler) handler(*this);
    }
}

void PanRecognizer::OnReset() {
    previousCentroid_ = glm::vec2(0.f);
    deltaTranslation_ = glm::vec2(0.f);
    totalMovementCm_ = 0.f;
}

}  // namespace brisal
