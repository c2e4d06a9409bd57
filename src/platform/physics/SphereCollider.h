#pragma once
// A sphere collider around the centre; the largest axis of the object's scale scales the radius.

#include "platform/physics/Collider.h"

namespace brisal {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape LocalShape() const override;

protected:
    void ValidateDimensions() override;

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
};

}  // namespace brisal
