/*
 * Keeps a body's settings and passes changes on to the physics world and, while the body is
 * simulated, to its Bullet body. Setters store the value first and then call BodySettingsChanged,
 * so the world finds the new value on the component. Two tests gate this: JoinedWorld, non-null
 * once state_ is set and a world is found, and Live, which also needs the state to be enabled.
 * Velocities are read from Bullet while live and from the stored fields otherwise. OnEnable must
 * have run before forces have an effect.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace brisal {
namespace {
PhysicsWorld* WorldOf(const Component& c) {
    return c.object().engine().GetSystem<PhysicsWorld>();
}

// Bullet multiplies two vectors component by component: velocity (3, -2, 1) with factor (1, 0, 1)
// gives (3, 0, 1), so a frozen axis drops out.
btVector3 Masked(const btVector3& v, const btVector3& factor) {
    return v * factor;
}
}  // namespace

// Uses the world noted by OnEnable and asks the engine only when a state exists without one.
PhysicsWorld* Rigidbody::JoinedWorld() const {
    if (!state_) return nullptr;  // every world call is a no-op for a body that never joined
    return world_ ? world_ : WorldOf(*this);
}

Rigidbody::~Rigidbody() {
    if (PhysicsWorld* w = JoinedWorld()) w->Forget(*this);
}

// Gates direct use of state_->rb; a state can exist while the body is disabled.
bool Rigidbody::Live() const {
    return state_ && state_->enabled;
}

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on \"{}\": mass {} must be a positive number; keeping {}", name(), mass,
                     mass_);
        return;
    }
    mass_ = mass;
    if (PhysicsWorld* w = JoinedWorld()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (PhysicsWorld* w = JoinedWorld()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (PhysicsWorld* w = JoinedWorld()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(int mask) {
    // Drops bits outside the six axes: 70 (64 + 4 + 2) becomes 6, which freezes positions Y and Z.
    constraints_ = mask & RigidbodyConstraints::FreezeAll;
    if (PhysicsWorld* w = JoinedWorld()) w->BodySettingsChanged(*this);
    // A newly frozen axis stops moving at once.
    if (Live()) {
        btRigidBody& rb = *state_->rb;
        rb.setLinearVelocity(Masked(rb.getLinearVelocity(), rb.getLinearFactor()));
        rb.setAngularVelocity(Masked(rb.getAngularVelocity(), rb.getAngularFactor()));
    }
}

void Rigidbody::SetDrag(float drag) {
    // Negative, NaN and infinite drag all become 0; std::max alone would let infinity through.
    drag_ = std::isfinite(drag) ? std::max(0.f, drag) : 0.f;
    if (PhysicsWorld* w = JoinedWorld()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(0.f, drag) : 0.f;
    if (PhysicsWorld* w = JoinedWorld()) w->BodySettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return Live() ? FromBt(state_->rb->getLinearVelocity()) : velocity_;
}

Vec3 Rigidbody::angularVelocity() const {
    return Live() ? FromBt(state_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!IsFinite(v)) {
        Log::Error("Rigidbody on \"{}\": velocity is not a number; ignored", name());
        return;
    }
    // The stored value is the unmasked request; only the copy given to Bullet loses its frozen
    // axes.
    velocity_ = v;
    if (Live()) state_->rb->setLinearVelocity(Masked(ToBt(v), state_->rb->getLinearFactor()));
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!IsFinite(w)) {
        Log::Error("Rigidbody on \"{}\": angular velocity is not a number; ignored", name());
        return;
    }
    angularVelocity_ = w;
    if (Live()) state_->rb->setAngularVelocity(Masked(ToBt(w), state_->rb->getAngularFactor()));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!IsFinite(force)) {
        Log::Error("Rigidbody on \"{}\": force is not a number; ignored", name());
        return;
    }
    if (!Live()) {
        Log::Warning("Rigidbody on \"{}\": force added while the body is not simulated; ignored", name());
        return;
    }
    // Dropped without a log line, unlike the refusals above.
    if (isKinematic_) return;
    btRigidBody& rb = *state_->rb;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels the division in the step: 3 at mass 4 is a force of
            // 12, and 12 / 4 is 3 again.
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the linear factor, as the force and impulse calls
            // do, so the change is masked here.
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!IsFinite(torque)) {
        Log::Error("Rigidbody on \"{}\": torque is not a number; ignored", name());
        return;
    }
    if (!Live()) {
        Log::Warning("Rigidbody on \"{}\": torque added while the body is not simulated; ignored", name());
        return;
    }
    if (isKinematic_) return;
    btRigidBody& rb = *state_->rb;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the world inertia, which turns an angular
            // acceleration into a torque: 3 about an axis of inertia 2 needs a torque of 6.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (!IsFinite(position)) {
        Log::Error("Rigidbody on \"{}\": MovePosition to a position that is not a number; ignored", name());
        return;
    }
    transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    transform().SetRotation(rotation);
}

void Rigidbody::OnEnable() {
    // Checked again because RegisterPhysicsTypes, a friend, can reach mass_ without going through
    // SetMass.
    if (!(mass_ > 0) || !std::isfinite(mass_)) {
        Log::Warning("Rigidbody on \"{}\": mass {} must be a positive number; using 1", name(), mass_);
        mass_ = 1;
    }
    if (!world_) world_ = &InstallPhysics(object().engine());
    world_->Enable(*this);
}

void Rigidbody::OnDisable() {
    // Clears the stored velocities, so an earlier request is not what velocity() reports once the
    // body is no longer live.
    velocity_ = Vec3(0.f);
    angularVelocity_ = Vec3(0.f);
    if (PhysicsWorld* w = JoinedWorld()) w->Disable(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = JoinedWorld()) w->Forget(*this);
}

}  // namespace brisal
