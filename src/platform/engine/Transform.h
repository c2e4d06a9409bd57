#pragma once
// Placement of an object in the hierarchy: local position, rotation and scale relative to the
// parent, with world values derived on demand: the world matrix, its inverse and the world rotation
// are each cached behind a dirty flag that a change here or above sets for the whole subtree.

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace brisal {

class Object;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return object_; }

    // Local placement.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorld() const;
    const Mat4& worldToLocal() const;
    const Quat& inverseRotation() const;  // of rotation(), cached like the matrices
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vec3& delta, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Puts this transform under parent (null for the scene root) at a world position and rotation
    // in one step, keeping its local scale: what the pool does to every instance it hands out.
    void PlaceUnder(Transform* parent, const Vec3& position, const Quat& rotation);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // Finds a descendant by a slash-separated path of names ("Body/Gun"); null if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // Set whenever this transform's world placement changes; the physics step reads and clears it.
    bool hasChanged = true;

private:
    void MarkDirty();
    void DetachFromParent();
    bool WouldMakeCycle(const Transform* newParent) const;
    void AttachTo(Transform* newParent);
    // The local position and rotation that put this transform at a world pose under its parent.
    Vec3 LocalPositionFor(const Vec3& world) const;
    Quat LocalRotationFor(const Quat& world) const;

    Object& object_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.f};
    mutable Mat4 inverseWorld_{1.f};  // placing children under this one reads it
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Quat inverseRotation_{1, 0, 0, 0};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool inverseRotationDirty_ = true;
    mutable bool rotationDirty_ = true;  // apart from world_: many callers want only the rotation
};

}  // namespace brisal
