/*
 * Gives the collider base a sphere of the stored radius, which is validated before ShapeChanged
 * announces it, so LocalShape returns the checked value.
 */
#include "platform/physics/SphereCollider.h"

namespace brisal {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ValidateDimensions();
    ShapeChanged();
}

void SphereCollider::ValidateDimensions() {
    radius_ = CheckNonNegative(radius_, "radius");
}

ColliderShape SphereCollider::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace brisal
