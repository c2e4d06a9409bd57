#pragma once
// The solid a collider stands for, in world units (its object's scale already applied), centred on
// the collider's world centre and turned with its object. The physics backend builds its shapes
// from this, and bounds are computed from it.

#include "platform/engine/Math.h"

namespace brisal {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float height = 2.f;      // capsule, end to end (at least 2 * radius)
    int axis = 1;            // capsule: 0 x, 1 y, 2 z

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace brisal
