/*
 * Binds the collider and rigid body component types to the type registry, pairing a name string
 * with a pointer to member for each listed field.
 */
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace brisal {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<Collider>("Collider")
        .Field("center", &Collider::center_)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("meetsTriggers", &Collider::meetsTriggers_);
    // The shared fields are listed once, on Collider above; the three shapes name it as their base
    // and add only their own dimensions.
    r.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size_);
    r.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius_);
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
    // A store through a member pointer runs no setter by itself, and mass, drag or constraints
    // reach an existing Bullet body only when ApplySettings runs.
    r.Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("velocity", &Rigidbody::velocity_);
}

}  // namespace brisal
