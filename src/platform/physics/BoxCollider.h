#pragma once
// A box collider: size per axis around the centre, in the object's local space.

#include "platform/physics/Collider.h"

namespace brisal {

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    ColliderShape LocalShape() const override;

protected:
    void ValidateDimensions() override;

private:
    friend void RegisterPhysicsTypes();
    Vec3 size_{1.f};
};

}  // namespace brisal
