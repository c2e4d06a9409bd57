#pragma once
// Lets desktop players fly: the steering keys (KeyBindings: the arrows and WASD by default, by their
// places on the keyboard, so ZQSD on AZERTY), the gamepad's d-pad and left stick drag a synthetic finger, so
// the ship is steered by exactly the path a real finger takes (the steering recogniser, its threshold and its
// bounds). The finger goes down when a direction is held and is lifted when none is. The fire key (Space),
// the gamepad's A button or its right trigger hold the guns' fire the way the on-screen fire
// control does; the slow-motion key (either Shift), the left shoulder button or the left trigger
// toggle slow motion like its control; the ability keys (the top row's 1, 2 and 3) and the
// gamepad's X, Y and right shoulder press the missile, bomb and airstrike buttons.

#include <cstdint>

#include "platform/engine/Component.h"

namespace brisal {

class DesktopSteering : public Component {
public:
    // Far from the ids the window layer gives real fingers and the mouse (0).
    static constexpr std::int64_t kFingerId = 1'000'001;
    static constexpr float kStickDeadZone = 0.15f;

    float pixelsPerSecond = 900;

    // The direction the keys and the stick ask for this frame, length at most 1 (+y forward).
    static Vec2 HeldDirection();
    // Whether the fire key, the A button or the right trigger is held this frame.
    static bool FireHeld();
    static constexpr float kTriggerPulled = 0.5f;
    // Whether an ability key was pressed in this run, so the buttons show their keys.
    static bool KeyboardUsed();

    void OnUpdate() override;
    void OnDisable() override;

private:
    void Queue(int type, Vec2 at);
    void Lift();

    void UpdateFire();
    void UpdateSlowMotion();
    void UpdateAbilityKeys();
    // Whether a slow-motion key or button went down (or the left trigger was pulled) this frame.
    bool SlowMotionPressed();

    bool down_ = false;
    bool firing_ = false;
    bool leftTriggerWasPulled_ = false;
    Vec2 position_{0.f};
    const void* recognizer_ = nullptr;  // the steering the finger went down for; compared only
};

}  // namespace brisal
