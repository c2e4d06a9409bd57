/*
 * Keeps the parent links and child lists of a transform tree and works out world placement from
 * local values on demand. Setters store local values and call MarkDirty, which walks down the
 * subtree; getters such as localToWorld and rotation walk up the parents, refill stale caches and
 * clear their own flag. World setters first convert the pose into the parent's space, then store
 * it as local values. Code that changes parent_ through AttachTo must mark the subtree afterwards,
 * because AttachTo leaves the caches as they were.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Object.h"

namespace brisal {

// Walks the whole subtree even where flags are already set. Each cache clears its own flag, so a
// transform can have a fresh rotation and a stale matrix at once, and no single flag proves that
// the descendants are marked.
void Transform::MarkDirty() {
    hasChanged = true;
    worldDirty_ = true;
    inverseDirty_ = true;
    inverseRotationDirty_ = true;
    rotationDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalising here keeps repeated Rotate calls from drifting away from unit length.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation. The recursion through the parent
        // also refreshes any stale ancestor matrix.
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

const Mat4& Transform::worldToLocal() const {
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(localToWorld());
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

const Quat& Transform::inverseRotation() const {
    if (inverseRotationDirty_) {
        inverseRotation_ = glm::inverse(rotation());
        inverseRotationDirty_ = false;
    }
    return inverseRotation_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    if (rotationDirty_) {
        // Built from quaternions rather than taken out of the matrix, so scale cannot distort it;
        // normalising keeps rounding errors from growing down a deep chain.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

// Multiplies scales per axis up the chain and ignores rotations, so under a rotated, unevenly
// scaled parent it is only an approximation. It is not cached: each call walks to the root.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// The parent's inverse is cached: placing many objects under one parent inverts its matrix once.
Vec3 Transform::LocalPositionFor(const Vec3& world) const {
    // With an unrotated parent at (10,0,0) and scale 2, the world point (14,0,0) becomes local
    // (2,0,0).
    return parent_ ? Vec3(parent_->worldToLocal() * Vec4(world, 1.f)) : world;
}

Quat Transform::LocalRotationFor(const Quat& world) const {
    return parent_ ? parent_->inverseRotation() * world : world;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(LocalPositionFor(p));
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(LocalRotationFor(q));
}

// Both conversions depend only on the parent, so the two values can be stored together and the
// subtree walked once instead of twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = LocalPositionFor(p);
    localRotation_ = glm::normalize(LocalRotationFor(q));
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.f));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at this position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat delta = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-6f) return;
    const Quat delta = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
    // Self turns delta by the rotation but does not scale it, so the distance moved is in world
    // units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// Removal keeps the order of the remaining siblings, which GetChild and GetSiblingIndex expose.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // A pool's holder hands out its most recently parked child first: look at the last one first.
    if (!sib.empty() && sib.back() == this)
        sib.pop_back();
    else
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// A cycle would make the walks up to the root and MarkDirty's walk down endless.
bool Transform::WouldMakeCycle(const Transform* newParent) const {
    return newParent && (newParent == this || newParent->IsChildOf(*this));
}

void Transform::AttachTo(Transform* newParent) {
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
}

void Transform::PlaceUnder(Transform* newParent, const Vec3& p, const Quat& q) {
    // A parent that would make a cycle is refused, yet the pose is still applied under the current
    // parent. With the same parent, sibling order stays and no notice is sent.
    const bool reparent = newParent != parent_ && !WouldMakeCycle(newParent);
    if (reparent) AttachTo(newParent);
    SetPositionAndRotation(p, q);
    // Sent after the pose is set, so the owner sees the final placement.
    if (reparent) object_.OnParentChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (WouldMakeCycle(newParent)) return;
    // The world placement is worked out only when it is to be kept.
    const Vec3 wp = worldPositionStays ? position() : Vec3(0.f);
    // World values must be read before AttachTo, while the old parent still defines them.
    const Quat wr = worldPositionStays ? rotation() : Quat(1, 0, 0, 0);
    const Vec3 ws = worldPositionStays ? lossyScale() : Vec3(1.f);
    AttachTo(newParent);
    // Only this transform's flags are set here; SetPosition or MarkDirty below reaches the
    // descendants.
    worldDirty_ = true;
    inverseDirty_ = true;
    inverseRotationDirty_ = true;
    rotationDirty_ = true;
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is 0 the world value is kept, avoiding a division by zero.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        MarkDirty();
    }
    object_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// A transform without a parent reports 0, so roots cannot be told apart by index.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// An empty path returns this transform. Empty parts and "." are skipped, so "/Body//Gun" finds the
// same as "Body/Gun".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->object().name() == part) {
                // The first child with the name is final: if it lacks the rest of the path, a
                // later sibling of the same name is not tried.
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// Counts a transform as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace brisal
