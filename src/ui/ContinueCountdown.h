#pragma once
// The continue offer's 5-second countdown on the unscaled clock. Pausing banks the whole seconds
// run so far and drops the fraction; resuming starts a fresh second. So a popup opened 2.7 s in
// and closed any time later resumes at 3 seconds left, and time spent paused is never counted.

#include <algorithm>

namespace brisal {

class ContinueCountdown {
public:
    static constexpr int kSeconds = 5;

    void Start(double now) {
        paused_ = false;
        startedAt_ = now;
        secondsElapsed_ = 0;
    }
    // A second pause before a resume changes nothing.
    void Pause(double now) {
        if (paused_) return;
        paused_ = true;
        secondsElapsed_ += WholeSecondsSince(now);
    }
    void Resume(double now) {
        paused_ = false;
        startedAt_ = now;
    }
    int SecondsLeft(double now) const {
        const int used = secondsElapsed_ + (paused_ ? 0 : WholeSecondsSince(now));
        return std::max(0, kSeconds - used);
    }
    bool paused() const { return paused_; }
    double startedAt() const { return startedAt_; }
    int secondsElapsed() const { return secondsElapsed_; }

private:
    // A clock that went backwards counts as no time.
    int WholeSecondsSince(double now) const {
        return now > startedAt_ ? static_cast<int>(now - startedAt_) : 0;
    }

    double startedAt_ = 0;
    int secondsElapsed_ = 0;
    bool paused_ = false;
};

}  // namespace brisal
