/*
 * Keeps a box's full size per axis, checked on every change, and describes it as half extents.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/Log.h"

namespace brisal {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ValidateDimensions();
    ShapeChanged();
}

void BoxCollider::ValidateDimensions() {
    size_ = {CheckNonNegative(size_.x, "size x"), CheckNonNegative(size_.y, "size y"),
             CheckNonNegative(size_.z, "size z")};
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // Size (2, 4, 6) gives half extents (1, 2, 3).
    s.halfExtents = size_ * 0.5f;
    return s;
}

}  // namespace brisal
