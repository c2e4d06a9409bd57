/*
 * Drives a gate's animator through three named states. OnStart finds the animator and plays the
 * looped or the closed state, and the open, close and loop methods switch between them later
 * through PlayState.
 */
#include "level/ObstacleGate.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "ship/SlowMotion.h"

namespace brisal {

void ObstacleGate::OnStart() {
    anim = Ref<Animator>(GetComponentInChildren<Animator>());
    if (!anim) Log::Warning("ObstacleGate {}: no animator", name());
    PlayState(isLooping ? kLoopedState : kClosedState);
}

void ObstacleGate::OnFixedUpdate() {
    // Copied at every fixed step, so a change of the slow-motion factor also reaches an animation
    // that is already playing.
    if (Animator* a = anim.Get()) a->speed = SlowMotion::gameSpeed();
}

void ObstacleGate::openGate() {
    PlayState(kOpenedState);
}
void ObstacleGate::closeGate() {
    PlayState(kClosedState);
}
void ObstacleGate::loopGate() {
    PlayState(kLoopedState);
}

// Without an animator this does nothing, so the gate methods may be called on a gate that has
// none.
void ObstacleGate::PlayState(const char* state) {
    if (Animator* a = anim.Get()) a->Play(state);
}

void RegisterObstacleGateType() {
    TypeRegistry::Get()
        .Component<ObstacleGate>("ObstacleGate")
        .Field("isLooping", &ObstacleGate::isLooping)
        .Method("openGate", &ObstacleGate::openGate)
        .Method("closeGate", &ObstacleGate::closeGate)
        .Method("loopGate", &ObstacleGate::loopGate);
}

}  // namespace brisal
