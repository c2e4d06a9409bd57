#include "ship/DesktopSteering.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "shared/EngineStatics.h"
#include "shared/KeyBindings.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ship/SlowMotion.h"
#include "weapons/Abilities.h"

namespace brisal {
namespace {

constexpr Vec2 kFingerStart{960.f, 540.f};
// A finger this far from where it went down is lifted and put down again, so it never drifts
// into huge coordinates however long a key is held.
constexpr float kMaxTravelPixels = 4000.f;

bool s_keyboardUsed = false;

}  // namespace

Vec2 DesktopSteering::HeldDirection() {
    const InputSystem& in = Input().input();
    Vec2 dir(0.f);
    // The player's keys, by their places (so WASD is the same four keys on every layout).
    const auto held = [&](KeyAction action, int padKey) {
        return KeyBindings::Held(in, action) || in.KeyHeld(padKey);
    };
    if (held(KeyAction::SteerLeft, keys::kGamepadDpadLeft)) dir.x -= 1;
    if (held(KeyAction::SteerRight, keys::kGamepadDpadRight)) dir.x += 1;
    if (held(KeyAction::SteerUp, keys::kGamepadDpadUp)) dir.y += 1;
    if (held(KeyAction::SteerDown, keys::kGamepadDpadDown)) dir.y -= 1;
    const Vec2 stick = in.LeftStick();
    if (glm::length(stick) > kStickDeadZone) dir += stick;
    const float len = glm::length(dir);
    return len > 1.f ? dir / len : dir;
}

bool DesktopSteering::FireHeld() {
    const InputSystem& in = Input().input();
    return KeyBindings::Held(in, KeyAction::Fire) || in.KeyHeld(keys::kGamepadA) ||
           in.RightTrigger() > kTriggerPulled;
}

bool DesktopSteering::SlowMotionPressed() {
    const InputSystem& in = Input().input();
    const bool trigger = in.LeftTrigger() > kTriggerPulled;
    const bool triggerPulled = trigger && !leftTriggerWasPulled_;
    leftTriggerWasPulled_ = trigger;
    return KeyBindings::Pressed(in, KeyAction::SlowMotion) || in.KeyDown(keys::kGamepadLeftShoulder) ||
           triggerPulled;
}

// The same toggle as the display's control, so the ability panel follows either.
void DesktopSteering::UpdateSlowMotion() {
    if (!SlowMotionPressed()) return;
    if (SlowMotion* slow = SlowMotion::instance()) slow->OnSlowMotion();
}

bool DesktopSteering::KeyboardUsed() {
    return s_keyboardUsed;
}

// Each key does what its button does: only while slow motion runs.
void DesktopSteering::UpdateAbilityKeys() {
    const InputSystem& in = Input().input();
    for (int i = 0; i < Abilities::Count; ++i) {
        const auto ability = static_cast<Abilities::Ability>(i);
        if (!in.ScancodeDown(Abilities::Key(ability)) && !in.KeyDown(Abilities::GamepadButton(ability)))
            continue;
        EngineStatics::ResetAtTeardown(&s_keyboardUsed, [] { s_keyboardUsed = false; });
        s_keyboardUsed = true;
        Abilities::Use(ability);
    }
}

// Only changes are passed on, so the autopilot or the fire control may hold fire as well.
void DesktopSteering::UpdateFire() {
    const bool held = FireHeld();
    if (held == firing_) return;
    firing_ = held;
    if (Player* player = GetComponent<Player>()) player->enableShooting(held);
}

void DesktopSteering::Queue(int type, Vec2 at) {
    InputEvent e;
    e.type = static_cast<InputEventType>(type);
    e.fingerId = kFingerId;
    e.x = at.x;
    e.y = at.y;
    Input().Queue(e);
}

void DesktopSteering::Lift() {
    if (!down_) return;
    Queue(static_cast<int>(InputEventType::TouchUp), position_);
    down_ = false;
}

void DesktopSteering::OnUpdate() {
    UpdateFire();
    UpdateSlowMotion();
    UpdateAbilityKeys();
    const Player* player = GetComponent<Player>();
    const void* recognizer = player ? player->recognizer() : nullptr;
    // A new recogniser (a new life) only follows fingers that go down after it exists.
    if (down_ && recognizer != recognizer_) Lift();

    const Vec2 dir = HeldDirection();
    // A paused or dead ship is not steered: the finger would land on the pause panel or the
    // post-game panel at the screen's centre and press whatever button is there, while the same
    // keys move the focus over those panels.
    const bool steerable = recognizer && !player->isPaused && !player->isDead;
    if (dir == Vec2(0.f) || !steerable) {
        Lift();
        return;
    }
    if (!down_ || glm::length(position_ - kFingerStart) > kMaxTravelPixels) {
        Lift();
        position_ = kFingerStart;
        Queue(static_cast<int>(InputEventType::TouchDown), position_);
        down_ = true;
        recognizer_ = recognizer;
        return;
    }
    position_ += dir * (pixelsPerSecond * Time::unscaledDeltaTime());
    Queue(static_cast<int>(InputEventType::TouchMove), position_);
}

void DesktopSteering::OnDisable() {
    if (Engine::Current() && Engine::Current()->GetSystem<InputModule>()) Lift();
    down_ = false;
    if (firing_) {
        firing_ = false;
        if (Player* player = GetComponent<Player>()) player->enableShooting(false);
    }
}

}  // namespace brisal
