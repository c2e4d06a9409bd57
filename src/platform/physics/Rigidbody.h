#pragma once
// A rigid body: makes the colliders on its object and below it (down to the next body) move as one
// under gravity, forces and contacts. A kinematic body is moved only by its transform and pushes
// dynamic bodies without being pushed. Freezing an axis keeps the body from moving or turning
// along it; a body frozen in every translation axis (the ship) is moved by setting its transform
// and still reports its contacts. Setting the transform of any body teleports it.

#include "platform/engine/Component.h"

namespace brisal {

struct BodyState;
class PhysicsWorld;

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // units per second squared over the next step, whatever the mass
    Impulse,         // at once, divided by the mass
    VelocityChange,  // at once, whatever the mass
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int mask);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // Linear velocity in units per second; angular velocity in radians per second (world axes).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Teleports through the transform; the physics world picks the change up before its next step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics-internal.
    BodyState* state() const { return state_; }
    void SetState(BodyState* state) { state_ = state; }
    Rigidbody* AsRigidbody() override { return this; }

private:
    friend void RegisterPhysicsTypes();
    bool Live() const;
    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = RigidbodyConstraints::None;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    Vec3 velocity_{0.f};  // kept while the body is not in the world
    Vec3 angularVelocity_{0.f};
    BodyState* state_ = nullptr;     // owned by the physics world
    PhysicsWorld* world_ = nullptr;  // kept from the first enable; the world outlives its bodies
    // The world this body takes part in, or null when it takes part in none.
    PhysicsWorld* JoinedWorld() const;
};

}  // namespace brisal
