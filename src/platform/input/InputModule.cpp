/*
 * Runs the input steps of a frame in order and hands out the engine's single input module,
 * installing it on demand.
 */
#include "platform/input/InputModule.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace brisal {

void InputModule::OnFrameStart() {
    // BeginFrame comes first because it replays the events held back last frame, which must
    // precede the newly queued ones. Gestures come last, once the frame's touches are complete.
    input_.BeginFrame(Engine::Get().clock().unscaledTime);
    for (const InputEvent& e : queued_) input_.Feed(e);
    queued_.clear();
    scripted_.FeedFrame(input_);
    gestures_.Update(input_);
}

InputModule& InstallInput(Engine& engine) {
    if (InputModule* existing = engine.GetSystem<InputModule>()) return *existing;
    return *engine.AddSystem(std::make_unique<InputModule>());
}

InputModule& Input() {
    InputModule* m = Engine::Get().GetSystem<InputModule>();
    if (!m) {
        Log::Warning("Input: used before it was installed; installing it now");
        return InstallInput(Engine::Get());
    }
    return *m;
}

}  // namespace brisal
