#pragma once
// How a collision with level geometry treats the ship: shield damage, the head-on threshold, the
// push-back and stun, and the spark effect. Tuned on the level scene's GameManager.

#include "platform/engine/ContentRefs.h"

namespace brisal {

struct ShipCollisionProperties {
    float _damage = 25;                    // shield damage of a collision with level geometry
    float _minDotHeadOn = 0.35f;           // above this dot product a collision counts as head-on
    float _pushForce = 650;                // magnitude of the push-back acceleration
    float _stunDuration = 0.15f;           // seconds the ship neither advances nor steers after a push
    float _sidewaysPushFactor = 10;        // factor on the push's x part before normalising
    float _reducedCollisionFactor = 0.2f;  // factor on the push inside boost or shield gates
    TemplateRef _vfxObj;                   // the collision spark effect
    float _vfxTimeToLive = 1.0f;           // seconds the spark stays visible
};

}  // namespace brisal
