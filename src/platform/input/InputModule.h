#pragma once
// Puts input into the engine's frame: at the start of each frame the raw events queued by the
// window (or by a scripted source) become this frame's touches and keys, then the gesture
// recognisers are fed. Game code reaches it through Input().

#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/input/GestureManager.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouchSource.h"

namespace brisal {

class Engine;

class InputModule : public EngineSystem {
public:
    void OnFrameStart() override;

    // Raw events from the window layer, consumed at the next frame start.
    void Queue(const InputEvent& event) { queued_.push_back(event); }

    InputSystem& input() { return input_; }
    GestureManager& gestures() { return gestures_; }
    // Touches fed by tests and the autopilot, played one frame at a time.
    ScriptedTouchSource& scripted() { return scripted_; }

private:
    InputSystem input_;
    GestureManager gestures_;
    ScriptedTouchSource scripted_;
    std::vector<InputEvent> queued_;
};

InputModule& InstallInput(Engine& engine);
// The input of the current engine. Only valid once InstallInput ran.
InputModule& Input();

}  // namespace brisal
