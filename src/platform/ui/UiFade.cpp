/*
 * Moves a value linearly by elapsed time, counting negative durations and steps as zero.
 */
#include "platform/ui/UiFade.h"

#include <algorithm>

namespace brisal {

void UiFade::Start(float from, float to, float seconds, std::function<void()> onDone) {
    from_ = from;
    to_ = to;
    duration_ = std::max(0.f, seconds);
    elapsed_ = 0.f;
    active_ = true;
    onDone_ = std::move(onDone);
}

float UiFade::Step(float dt) {
    if (!active_) return to_;
    elapsed_ += std::max(0.f, dt);
    // A zero duration would divide by zero, so it ends on the first step; 0.5 s into 2 s gives
    // 0.25.
    const float t = duration_ <= 0.f ? 1.f : std::min(1.f, elapsed_ / duration_);
    if (t >= 1.f) {
        active_ = false;
        if (auto done = std::move(onDone_)) done();
    }
    return from_ + (to_ - from_) * t;
}

}  // namespace brisal
