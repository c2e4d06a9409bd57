#pragma once
// Plays an animator controller's states on this object's children: a gate opening and closing, a
// banner sliding in, a button bouncing. States are played by name, moved between by triggers,
// bool flags and exit times (see AnimatorController.h), and advanced on the game clock times
// speed (the game multiplies speed by its slow-motion factor each frame).
//
// Enabling the animator enters the default state with every trigger and bool cleared. A name the
// controller does not know is logged once per controller and ignored. Without a usable controller
// (missing or broken files, logged when loaded) the animator does nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/AnimatorController.h"

namespace brisal {

class Animator : public Component {
public:
    // Fields set by content.
    std::string controller;  // resource path, "Animations/Gate01Controller"
    float speed = 1.f;

    // Enters a state at its start, at once (its first pose is applied in this call).
    void Play(std::string_view stateName);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    bool HasController() const { return controller_ != nullptr; }
    // Empty when there is no usable controller.
    const std::string& GetCurrentStateName() const;
    // Seconds the current state takes to play once: its clip's length over the state's speed.
    float GetCurrentStateLength() const;
    // Plays completed in the current state: 0.5 halfway through, 2.25 a quarter into the third loop.
    float GetNormalizedTime() const;
    bool IsInState(std::string_view stateName) const;

    // Moves the current state on by dt seconds (before speed), following transitions. OnUpdate calls
    // it with the frame's game-clock delta.
    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool EnsureController();
    void Bind();
    void Enter(int state);
    void Apply();
    bool TryTransitions();
    const AnimatorController::State* Current() const;

    std::shared_ptr<const AnimatorController> controller_;
    bool loaded_ = false;
    std::string loadedPath_;
    int state_ = -1;
    float time_ = 0.f;  // seconds into the current state, after the state's speed
    std::vector<char> triggers_;
    std::vector<char> bools_;
    std::vector<std::vector<Ref<Object>>> targets_;  // per state, per clip track
};

}  // namespace brisal
