#pragma once
// A facility the engine steps with the frame (physics, input, rendering, audio). Systems are owned
// by the engine and called in the order they were added.

namespace brisal {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before anything else in a frame (input is read here).
    virtual void OnFrameStart() {}
    // After the components' physics-step hooks, once per fixed step (physics simulates here).
    virtual void OnFixedStep() {}
    // After every component's per-frame work (rendering, audio mixing).
    virtual void OnRender() {}
    // At the very end of the frame, after deferred destroys.
    virtual void OnFrameEnd() {}
};

}  // namespace brisal
