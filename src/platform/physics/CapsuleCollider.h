#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis (direction 0 = x,
// 1 = y, 2 = z). Height is measured end to end and is never less than twice the radius.

#include "platform/physics/Collider.h"

namespace brisal {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape LocalShape() const override;

protected:
    void ValidateDimensions() override;

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace brisal
