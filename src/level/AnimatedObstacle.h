#pragma once
// Keeps an obstacle's animation (a swinging bar, a turning blade) in step with slow motion: the
// animator runs at the game's speed factor every frame.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Animator;

class AnimatedObstacle : public Component {
public:
    ComponentRef<Animator> animator;  // set in the template; the object's own animator otherwise

    void OnCreate() override;
    void OnUpdate() override;
};

void RegisterAnimatedObstacleType();

}  // namespace brisal
