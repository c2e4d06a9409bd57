#pragma once
// Small geometric value types shared by cameras, culling and meshes.

#include "platform/engine/Math.h"

namespace brisal {

// A plane as normal and offset: a point p is on the inner side when dot(normal, p) + distance >= 0.
struct Plane {
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;

    float SignedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

// Axis-aligned box in world (or mesh) space.
struct Aabb {
    Vec3 min{0.f};
    Vec3 max{0.f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    // The box that holds this box after transforming it by m (a world matrix).
    Aabb Transformed(const Mat4& m) const;
};

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // unit length

    Vec3 At(float t) const { return origin + direction * t; }
};

// A rectangle in pixels, origin bottom-left (as GL viewports and the game's touch positions are).
struct PixelRect {
    float x = 0.f;
    float y = 0.f;
    float width = 1.f;
    float height = 1.f;
};

}  // namespace brisal
