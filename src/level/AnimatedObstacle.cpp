/*
 * Settles on one animator at creation, then overwrites its speed with the slow-motion factor on
 * each update.
 */
#include "level/AnimatedObstacle.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "ship/SlowMotion.h"

namespace brisal {

void AnimatedObstacle::OnCreate() {
    // A path set in the template blocks this fallback, even if it finds no animator.
    if (animator.path().empty() && !animator) animator.Set(GetComponent<Animator>());
}

void AnimatedObstacle::OnUpdate() {
    if (Animator* a = animator.Get()) a->speed = SlowMotion::gameSpeed();
}

void RegisterAnimatedObstacleType() {
    TypeRegistry::Get()
        .Component<AnimatedObstacle>("AnimatedObstacle")
        .Field("animator", &AnimatedObstacle::animator);
}

}  // namespace brisal
