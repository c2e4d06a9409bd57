#pragma once
// A linear fade of one value over real (unscaled) time, stepped by its owner. Kept apart from
// CanvasGroup so fades can move to the tween module without touching the group.

#include <functional>

namespace brisal {

class UiFade {
public:
    void Start(float from, float to, float seconds, std::function<void()> onDone = {});
    void Stop() { active_ = false; }
    bool active() const { return active_; }
    float target() const { return to_; }
    // Advances and returns the value; calls onDone once when the end is reached.
    float Step(float dt);

private:
    float from_ = 0.f, to_ = 0.f, duration_ = 0.f, elapsed_ = 0.f;
    bool active_ = false;
    std::function<void()> onDone_;
};

}  // namespace brisal
