#pragma once
// One hit of a ray cast.

#include "platform/engine/Math.h"

namespace brisal {

class Collider;
class Object;

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's object
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
};

// Whether a query sees trigger colliders.
enum class TriggerQuery { Collide, Ignore };

}  // namespace brisal
