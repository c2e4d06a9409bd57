/*
 * Keeps the physics world informed of a collider's settings and enabled state, and works out its
 * world-space shape and bounds. Setters store a value and pass the change on through ShapeChanged,
 * which does nothing until the collider has joined a world. OnEnable checks the values and makes
 * that join. WorldShape scales the subclass's local shape, and bounds turns the result into an
 * axis-aligned box.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace brisal {
namespace {
PhysicsWorld* WorldOf(const Component& c) {
    return c.object().engine().GetSystem<PhysicsWorld>();
}
}  // namespace

Rigidbody* FindRigidbody(const Object& o) {
    for (const auto& c : o.components())
        if (Rigidbody* r = c->AsRigidbody(); r && !r->IsBeingDestroyed()) return r;
    return nullptr;
}

PhysicsWorld* Collider::JoinedWorld() const {
    if (!state_) return nullptr;  // every world call is a no-op for a collider that never joined
    return world_ ? world_ : WorldOf(*this);
}

Collider::~Collider() {
    if (PhysicsWorld* w = JoinedWorld()) w->Forget(*this);
}

void Collider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) {
        Log::Error("Collider on \"{}\": centre is not a number; keeping the old one", name());
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged flag returns early, sparing the world a needless shape update.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetMeetsTriggers(bool meets) {
    if (meetsTriggers_ == meets) return;
    meetsTriggers_ = meets;
    ShapeChanged();  // its pairs are made again under the new rule
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* w = JoinedWorld()) w->ShapeChanged(*this);
}

// NaN is tested first because it compares false with 0 and would otherwise be returned as it is. A
// value of -2 comes back as 2.
float Collider::CheckNonNegative(float value, const char* what) const {
    if (std::isnan(value)) {
        Log::Error("Collider on \"{}\": {} is not a number; using 0", name(), what);
        return 0;
    }
    if (value < 0) {
        Log::Warning("Collider on \"{}\": negative {} {}; using {}", name(), what, value, -value);
        return -value;
    }
    return value;
}

void Collider::OnEnable() {
    if (!state_) ValidateDimensions();  // later changes come through the setters, which check
    // SetCenter refuses such a value, but RegisterPhysicsTypes also has access to center_, so it
    // is checked again before the world sees it.
    if (!IsFinite(center_)) {
        Log::Error("Collider on \"{}\": centre is not a number; using (0, 0, 0)", name());
        center_ = Vec3(0.f);
    }
    if (!world_) world_ = &InstallPhysics(object().engine());
    world_->Enable(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = JoinedWorld()) w->Disable(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = JoinedWorld()) w->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest live body, starting at this object, decides. If it is inactive or disabled the
    // answer is null; the search does not go on to a body further up.
    for (const Object* o = &object(); o; o = o->parent())
        if (Rigidbody* r = FindRigidbody(*o)) return r->IsActiveAndEnabled() ? r : nullptr;
    return nullptr;
}

Vec3 Collider::WorldCenter() const {
    return transform().TransformPoint(center_);
}

ColliderShape Collider::WorldShape() const {
    ColliderShape s = LocalShape();
    const Vec3 scale = glm::abs(transform().lossyScale());
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            s.halfExtents *= scale;
            break;
        case ColliderShape::Kind::Sphere:
            s.radius *= std::max({scale.x, scale.y, scale.z});
            break;
        // Length scales along the capsule's axis, radius by the larger of the other two scales.
        // Radius 0.5 and height 2 along y under scale (3, 1, 1) give radius 1.5 and height 2,
        // which is then raised to 3 so the end caps still fit.
        case ColliderShape::Kind::Capsule: {
            const int a = std::clamp(s.axis, 0, 2);
            s.height *= scale[a];
            s.radius *= std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            s.height = std::max(s.height, 2 * s.radius);
            break;
        }
    }
    return s;
}

Aabb Collider::bounds() const {
    const ColliderShape s = WorldShape();
    const Vec3 c = WorldCenter();
    const glm::mat3 r = glm::mat3_cast(transform().rotation());
    Vec3 extent(0.f);
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Each world axis sums the reach of the three rotated half extents. A box with half
            // extents of 1, turned 45 degrees about z, reaches about 0.707 + 0.707 = 1.414 along
            // x.
            for (int i = 0; i < 3; ++i)
                extent[i] = std::abs(r[0][i]) * s.halfExtents.x + std::abs(r[1][i]) * s.halfExtents.y +
                            std::abs(r[2][i]) * s.halfExtents.z;
            break;
        case ColliderShape::Kind::Sphere:
            extent = Vec3(s.radius);
            break;
        case ColliderShape::Kind::Capsule:
            // Treats the capsule as a sphere swept along its inner segment. Upright with radius
            // 0.5 and height 2, the half segment is 0.5, so it reaches 1 along y and 0.5 sideways.
            // WorldShape's minimum height keeps the segment from going negative.
            extent = glm::abs(r[std::clamp(s.axis, 0, 2)]) * (s.height * 0.5f - s.radius) + Vec3(s.radius);
            break;
    }
    return {c - extent, c + extent};
}

}  // namespace brisal
