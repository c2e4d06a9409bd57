#pragma once
// Base of the box, sphere and capsule colliders. A collider on an object (or below it) that has a
// rigid body moves with that body; several of them form one compound body. A collider without a
// body is static and follows its transform when game code moves it. Triggers report enter and
// exit instead of contacts and push nothing.

#include "platform/engine/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/render/Geometry.h"

namespace brisal {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

// The live rigid body on this object itself (not its parents), if any.
Rigidbody* FindRigidbody(const Object& o);

class Collider : public Component {
public:
    ~Collider() override;

    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Two triggers meet only when one of them asks to (a sensor around the ship that watches for
    // other triggers, say); otherwise a trigger meets solid colliders only.
    bool meetsTriggers() const { return meetsTriggers_; }
    void SetMeetsTriggers(bool meets);

    // The world-space box around the collider as it stands now.
    Aabb bounds() const;
    // The body this collider moves with, or null for a static collider. Valid after the next
    // physics step or query when the hierarchy changed.
    Rigidbody* attachedRigidbody() const;

    // The shape in the collider's own units (before the transform's scale).
    virtual ColliderShape LocalShape() const = 0;
    // The shape with the transform's scale applied.
    ColliderShape WorldShape() const;
    Vec3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics-internal.
    ColliderState* state() const { return state_; }
    void SetState(ColliderState* state) { state_ = state; }
    Collider* AsCollider() override { return this; }

protected:
    // Called by subclasses when a dimension changes at run time.
    void ShapeChanged();
    // Logs and returns the absolute value when a template or caller gives a negative dimension.
    float CheckNonNegative(float value, const char* what) const;
    // Dimensions are checked once when the collider first takes part in physics.
    virtual void ValidateDimensions() {}

private:
    friend void RegisterPhysicsTypes();
    Vec3 center_{0.f};
    bool isTrigger_ = false;
    bool meetsTriggers_ = false;
    ColliderState* state_ = nullptr;  // owned by the physics world
    PhysicsWorld* world_ = nullptr;   // kept from the first enable; the world outlives its colliders
    // The world this collider takes part in, or null when it takes part in none.
    PhysicsWorld* JoinedWorld() const;
};

}  // namespace brisal
