/*
 * Keeps a capsule's radius, height and axis; each setter stores its value, repairs the fields and
 * only then reports the change.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace brisal {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ValidateDimensions();
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ValidateDimensions();
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ValidateDimensions();
    ShapeChanged();
}

void CapsuleCollider::ValidateDimensions() {
    radius_ = CheckNonNegative(radius_, "radius");
    height_ = CheckNonNegative(height_, "height");
    if (direction_ < 0 || direction_ > 2) {
        Log::Warning("CapsuleCollider on \"{}\": direction {} is not 0 (x), 1 (y) or 2 (z); using 1", name(),
                     direction_);
        direction_ = 1;
    }
}

ColliderShape CapsuleCollider::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    // Only the reported height is raised: radius 1 with height 1.5 gives 2, a plain sphere. The
    // stored height stays 1.5 and counts again once the radius is small enough.
    s.height = std::max(height_, 2 * radius_);
    s.axis = direction_;
    return s;
}

}  // namespace brisal
