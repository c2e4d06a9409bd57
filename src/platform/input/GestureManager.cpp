/*
 * Sorts the frame's touches by phase and passes them to the registered recognisers, coping with
 * handlers that add or remove recognisers meanwhile. Update works from a snapshot of the list
 * while Contains checks the live one, so a removal takes effect before the next call. Forget uses
 * the feeding_ flag to choose between resetting at once and queuing the reset for the end of
 * Update.
 */
#include "platform/input/GestureManager.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace brisal {

void GestureManager::Add(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) {
        Log::Warning("[Gestures] Tried to register a missing recogniser; ignored");
        return;
    }
    if (Contains(*recognizer)) {
        Log::Warning("[Gestures] Recogniser registered twice; ignored");
        return;
    }
    recognizers_.push_back(std::move(recognizer));
}

void GestureManager::Remove(const GestureRecognizer& recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == &recognizer; });
    if (it == recognizers_.end()) return;
    // The parameter may refer to the very object this entry owns, so ownership moves out before
    // the erase and the object lives until Forget has taken it.
    std::shared_ptr<GestureRecognizer> removed = std::move(*it);
    recognizers_.erase(it);
    Forget(std::move(removed));
}

void GestureManager::RemoveAll() {
    // The list is emptied before the first reset, so an OnReset that calls back into the manager
    // finds no recognisers and cannot disturb the loop below.
    RecognizerList removed = std::move(recognizers_);
    recognizers_.clear();
    for (auto& recognizer : removed) Forget(std::move(recognizer));
}

bool GestureManager::Contains(const GestureRecognizer& recognizer) const {
    return std::any_of(recognizers_.begin(), recognizers_.end(),
                       [&](const auto& r) { return r.get() == &recognizer; });
}

void GestureManager::Forget(std::shared_ptr<GestureRecognizer> recognizer) {
    // Resetting a recogniser that is inside one of its own handlers would pull its data away
    // under it; the reset waits for the end of the frame's feeding.
    if (feeding_) {
        pendingResets_.push_back(std::move(recognizer));
    } else {
        recognizer->Reset();
    }
}

void GestureManager::Update(const InputSystem& input) {
    began_.clear();
    moved_.clear();
    ended_.clear();
    for (const TouchRef& touch : input.Touches()) {
        switch (touch->phase) {
            case TouchPhase::Began:
                began_.push_back(touch);
                break;
            case TouchPhase::Moved:
                moved_.push_back(touch);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                ended_.push_back(touch);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    for (auto& recognizer : recognizers_) recognizer->pixelsPerCm_ = input.PixelsPerCm();

    // The snapshot keeps every recogniser alive through the frame even if a handler removes it.
    snapshot_.assign(recognizers_.begin(), recognizers_.end());
    feeding_ = true;
    FeedBegan(snapshot_);
    FeedEach(snapshot_, moved_, [](GestureRecognizer& r, const TouchList& t) { r.touchesMoved(t); });
    FeedEach(snapshot_, ended_, [](GestureRecognizer& r, const TouchList& t) { r.touchesEnded(t); });
    // From here Forget resets at once, so a removal made by an OnReset in the last loop does not
    // land in pendingResets_.
    feeding_ = false;
    snapshot_.clear();

    RecognizerList resets = std::move(pendingResets_);
    pendingResets_.clear();
    for (auto& recognizer : resets) recognizer->Reset();
}

void GestureManager::FeedBegan(const RecognizerList& snapshot) {
    TouchList unclaimed = began_;
    for (const auto& recognizer : snapshot) {
        if (unclaimed.empty()) return;
        if (!Contains(*recognizer)) continue;
        // Claiming is per touch: with touches A and B and a first recogniser that returns true
        // while tracking only A, the next one is offered B alone. If it returns false, both stay
        // on offer even if it tracks them.
        if (recognizer->touchesBegan(unclaimed)) {
            std::erase_if(unclaimed, [&](const TouchRef& t) { return recognizer->IsTracking(*t); });
        }
    }
}

template <typename Call>
void GestureManager::FeedEach(const RecognizerList& snapshot, const TouchList& touches, Call call) {
    if (touches.empty()) return;
    for (const auto& recognizer : snapshot) {
        if (Contains(*recognizer)) call(*recognizer, touches);
    }
}

}  // namespace brisal
