// Keeping the Bullet world in step with the objects: which body each collider belongs to, the
// shapes, the poses moved by game code, and writing simulated bodies back to their transforms.

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace brisal {
namespace {

// The smallest half extent or radius given to Bullet, so a flat or zero-sized collider still has
// some thickness.
constexpr float kMinDimension = 1e-4f;
constexpr float kBoxMargin = 0.04f;

// Looks for the nearest Rigidbody from the collider's own object upwards. The search ends at the
// first one found even if it is disabled: the collider then has no body, and bodies further up are
// not considered.
BodyState* FindBody(const Collider& c) {
    for (const Object* o = &c.object(); o; o = o->parent())
        if (Rigidbody* r = FindRigidbody(*o)) return r->state() && r->state()->enabled ? r->state() : nullptr;
    return nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Half extents (1, 0, 1) become (1, 0.0001, 1).
            const Vec3 h = glm::max(s.halfExtents, Vec3(kMinDimension));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The margin is at most half the smallest half extent, so it cannot swallow a thin
            // box: 0.05 gives 0.025, while 1 gives the full 0.04.
            box->setMargin(std::min(kBoxMargin, std::min({h.x, h.y, h.z}) * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinDimension));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, kMinDimension);
            // The collider's height includes both caps, but Bullet wants the straight part only:
            // height 2 with radius 0.5 gives 1. A height below the two radii gives 0, which leaves
            // a sphere.
            const float cylinder = std::max(0.f, s.height - 2 * r);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

bool PoseIsFinite(const Vec3& p, const Quat& q) {
    return IsFinite(p) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

// The collider's pose as seen from its body. For an unrotated body at (5, 0, 0), a centre at (7,
// 1, 0) becomes (2, 1, 0).
btTransform RelativePose(const BodyState& bs, const Collider& c) {
    const Transform& bt = bs.owner->transform();
    const Quat inv = glm::inverse(bt.rotation());
    return ToBt(inv * (c.WorldCenter() - bt.position()), inv * c.transform().rotation());
}

}  // namespace

void PhysicsWorld::Impl::SyncIfStale() {
    const Clock& clock = Engine::Get().clock();
    // Repeated queries within one frame and fixed step share a single sync unless stale has been
    // set in between.
    if (stale || syncedFrame != clock.frameCount || syncedStep != clock.fixedStepCount) Sync();
}

// The passes depend on their order: shapes, then which body each collider belongs to, then the
// bodies' compounds and settings, then poses. The transforms' hasChanged flags are read by several
// passes and so are cleared only near the end.
void PhysicsWorld::Impl::Sync() {
    const Clock& clock = Engine::Get().clock();
    syncedFrame = clock.frameCount;
    syncedStep = clock.fixedStepCount;
    stale = false;

    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState& cs = *colliders[i];
        if (!cs.enabled) continue;
        const bool moved = cs.owner->transform().hasChanged;
        // A changed transform may mean a new scale, so the wanted shape is compared with the built
        // one; a plain move rebuilds nothing.
        if (!cs.shape || cs.shapeDirty || (moved && cs.owner->WorldShape() != cs.builtShape))
            RebuildShape(cs);
        // Comes after the shape is built, because Resolve may hand that shape to a new collision
        // object.
        if (cs.needsResolve) Resolve(cs);
    }
    for (auto& bs : bodies) {
        if (!bs->enabled) continue;
        // Dropping children can call for a new compound, and a new compound calls for new mass
        // settings, so these steps run in this order.
        if (bs->checkChildren) DropDisabledChildren(*bs);
        if (bs->shapeDirty) RebuildCompound(*bs);
        if (bs->settingsDirty) ApplySettings(*bs);
        if (bs->teleport || bs->owner->transform().hasChanged) Teleport(*bs);
        // Done after Teleport, so that the box is inserted at the new pose.
        if (bs->refreshPairs) {
            bs->refreshPairs = false;
            ForceAabbUpdate(*bs->rb);
        }
    }
    // A trigger that belongs to a body is placed on every sync, since the simulation may have
    // moved its body; a static collider only when its transform changed.
    for (auto& cs : colliders)
        if (cs->enabled && cs->object && cs->handle.live && (cs->body || cs->owner->transform().hasChanged))
            PlaceStandalone(*cs);
    for (auto& bs : bodies) {
        if (!bs->enabled) continue;
        for (size_t i = 0; i < bs->children.size(); ++i) {
            const Collider& c = *bs->children[i]->owner;
            // A collider on the body's own object shares its transform and is skipped here. For a
            // child object, index i must match the compound's child order.
            if (c.transform().hasChanged && &c.object() != &bs->owner->object())
                bs->compound->updateChildTransform(static_cast<int>(i), RelativePose(*bs, c), true);
        }
        bs->owner->transform().hasChanged = false;
    }
    for (auto& cs : colliders)
        if (cs->enabled) cs->owner->transform().hasChanged = false;
}

// A body enabled again keeps the colliders it was parked with; any of them still disabled leaves
// its compound now, before the body meets anything.
void PhysicsWorld::Impl::DropDisabledChildren(BodyState& bs) {
    bs.checkChildren = false;
    const size_t before = bs.children.size();
    std::erase_if(bs.children, [](ColliderState* cs) {
        if (cs->enabled) return false;
        // With this cleared, Resolve adds the collider to a compound again once it is enabled.
        cs->compoundOf = nullptr;
        return true;
    });
    if (bs.children.size() != before) bs.shapeDirty = true;
}

// Decides what a collider is in Bullet's world: a solid one under an enabled body becomes part of
// that body's compound, while any other gets a collision object of its own, static or following
// its body.
void PhysicsWorld::Impl::Resolve(ColliderState& cs) {
    cs.needsResolve = false;
    BodyState* body = FindBody(*cs.owner);
    const bool member = body && !cs.owner->isTrigger();
    // Leaves the old compound first, whether the body changed or the collider became a trigger;
    // otherwise two bodies could hold its shape.
    if (cs.compoundOf && (cs.compoundOf != body || !member)) {
        std::erase(cs.compoundOf->children, &cs);
        cs.compoundOf->shapeDirty = true;
        cs.compoundOf = nullptr;
    }
    SetBody(cs, body);
    if (member) {
        // The standalone object is kept but taken out of play, ready for the collider to stand
        // alone again.
        if (cs.object) SetLive(cs.handle, *cs.object, false);
        if (cs.compoundOf != body) {
            body->children.push_back(&cs);
            body->shapeDirty = true;
            cs.compoundOf = body;
        }
        return;
    }
    // A collider of its own: static, or a trigger that moves with its body.
    const bool fresh = !cs.object;
    if (fresh) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setUserPointer(&cs.handle);
        cs.object->setCollisionShape(cs.shape.get());
    }
    // The role flags are cleared before being set, as the same object may turn from static to
    // kinematic or from trigger to solid.
    int flags = cs.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (cs.owner->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    cs.object->setCollisionFlags(flags);
    // An object that follows a body must not fall asleep, while a static one may rest.
    cs.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    cs.handle.owningBody = body;
    // Placed before it is added, so that its first broadphase box is at the right spot.
    PlaceStandalone(cs);
    // Bullet's own group filter lets everything through; layers and triggers are judged by the
    // rules in Allowed.
    if (fresh)
        world->addCollisionObject(cs.object.get(), btBroadphaseProxy::AllFilter,
                                  btBroadphaseProxy::AllFilter);
    // Its owning body may have changed: the pairs are made again under the new rules.
    if (cs.handle.live) RemovePairs(*cs.object);
    // SetLive returns early when nothing changes, so live is reset to make it insert the box
    // again.
    cs.handle.live = false;
    SetLive(cs.handle, *cs.object, true);
}

void PhysicsWorld::Impl::RebuildShape(ColliderState& cs) {
    cs.shapeDirty = false;
    cs.builtShape = cs.owner->WorldShape();
    // The old shape is held until the end of the function, because the collision object and the
    // compound still refer to it by raw pointer.
    std::unique_ptr<btCollisionShape> old = std::move(cs.shape);
    cs.shape = MakeShape(cs.builtShape);
    if (cs.object) {
        cs.object->setCollisionShape(cs.shape.get());
        // Pairs and contacts made with the old shape no longer hold, so they are dropped and
        // looked for again.
        if (cs.handle.live) {
            RemovePairs(*cs.object);
            ForceAabbUpdate(*cs.object);
        }
    }
    // The compound still points at the old shape: rebuild it before that shape goes.
    if (cs.compoundOf) RebuildCompound(*cs.compoundOf);
}

void PhysicsWorld::Impl::RebuildCompound(BodyState& bs) {
    bs.shapeDirty = false;
    btCompoundShape& compound = *bs.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // The order of children decides the child indexes that ColliderAt and TestTriggerPair rely on.
    for (ColliderState* cs : bs.children)
        if (cs->shape) compound.addChildShape(RelativePose(bs, *cs->owner), cs->shape.get());
    compound.recalculateLocalAabb();
    // A body without solid colliders gets the empty shape, and TestTriggerPair tells such a body
    // by that.
    bs.rb->setCollisionShape(compound.getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(&compound)
                                                              : static_cast<btCollisionShape*>(&emptyShape));
    // Inertia is worked out from the shape, so the mass settings must be applied again.
    bs.settingsDirty = true;
    if (bs.handle.live) {
        RemovePairs(*bs.rb);
        ForceAabbUpdate(*bs.rb);
    }
}

void PhysicsWorld::Impl::ApplySettings(BodyState& bs) {
    bs.settingsDirty = false;
    const Rigidbody& r = *bs.owner;
    btRigidBody& rb = *bs.rb;
    int flags = rb.getCollisionFlags();
    if (r.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet treats zero mass as immovable, so forces and impacts do not push a kinematic
        // body.
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        const float mass = r.mass();
        // Used when there is no compound to work from: mass 2 gives 0.2 on each axis. Zero inertia
        // would leave the body unable to turn.
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (rb.getCollisionShape() == bs.compound.get()) bs.compound->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
    }
    rb.setCollisionFlags(flags);
    // Must follow setMassProps: Bullet stores gravity as a force and works it out from the mass
    // set at that moment.
    rb.setGravity(r.useGravity() && !r.isKinematic() ? ToBt(owner.gravity()) : btVector3(0, 0, 0));
    const int c = r.constraints();
    using namespace RigidbodyConstraints;
    rb.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    rb.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    // Drag d slows a body by a factor e^-d per second; Bullet's damping is the fraction lost per second.
    rb.setDamping(1 - std::exp(-r.drag()), 1 - std::exp(-r.angularDrag()));
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // it and the current rotation.
    rb.updateInertiaTensor();
}

void PhysicsWorld::Impl::Teleport(BodyState& bs) {
    const Transform& t = bs.owner->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!PoseIsFinite(p, q)) {
        // Logged once per body, so a pose that stays broken does not fill the log on each sync.
        if (!bs.badPoseLogged)
            Log::Error(
                "Physics: \"{}\" has a position or rotation that is not a number; its body stays where it "
                "was",
                bs.owner->object().name());
        bs.badPoseLogged = true;
        return;
    }
    const btTransform pose = ToBt(p, q);
    bs.rb->setWorldTransform(pose);
    // A kinematic body keeps its previous pose so Bullet derives the velocity it pushes others with.
    if (bs.teleport || !bs.owner->isKinematic()) bs.rb->setInterpolationWorldTransform(pose);
    bs.teleport = false;
    if (!bs.refreshPairs) world->updateSingleAabb(bs.rb.get());  // else the sync re-inserts its box
}

void PhysicsWorld::Impl::PlaceStandalone(ColliderState& cs) {
    const Vec3 p = cs.owner->WorldCenter();
    const Quat q = cs.owner->transform().rotation();
    if (!PoseIsFinite(p, q)) {
        if (!cs.badPoseLogged)
            Log::Error(
                "Physics: \"{}\" has a position or rotation that is not a number; its collider stays where "
                "it was",
                cs.owner->object().name());
        cs.badPoseLogged = true;
        return;
    }
    cs.object->setWorldTransform(ToBt(p, q));
    // On the first call from Resolve the object is not in the world yet and has no box to update.
    if (cs.object->getBroadphaseHandle()) world->updateSingleAabb(cs.object.get());
}

// Going out of play leaves its broadphase pairs where they are: the pair filter and the near
// callback refuse a pair with a side that is not live, so it meets nothing, and removing them
// would walk every pair in the world on each despawn. Back in play, its box is inserted afresh
// so that pairs refused meanwhile are found.
void PhysicsWorld::Impl::SetLive(PhysicsHandle& h, btCollisionObject& o, bool live) {
    if (h.live == live) return;
    h.live = live;
    if (live && o.getBroadphaseHandle()) ForceAabbUpdate(o);
}

// Drops the object's cached pairs along with their contacts, so that each pair is judged afresh
// when its box is inserted again.
void PhysicsWorld::Impl::RemovePairs(btCollisionObject& o) {
    if (o.getBroadphaseHandle())
        world->getPairCache()->removeOverlappingPairsContainingProxy(o.getBroadphaseHandle(),
                                                                     dispatcher.get());
}

// Re-inserts the object's box so the broadphase looks for its pairs again even if it did not move.
void PhysicsWorld::Impl::ForceAabbUpdate(btCollisionObject& o) {
    if (!o.getBroadphaseHandle()) return;
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    // The box is widened by Bullet's contact breaking threshold, so neighbours are paired slightly
    // before they touch.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    broadphase->setAabbForceUpdate(o.getBroadphaseHandle(), mn - margin, mx + margin, dispatcher.get());
}

// Copies simulated poses to the transforms. Kinematic bodies are left out because game code moves
// them.
void PhysicsWorld::Impl::WriteBack() {
    for (auto& bs : bodies) {
        if (!bs->enabled || bs->owner->isKinematic()) continue;
        const btRigidBody& rb = *bs->rb;
        // A body frozen on all axes cannot have been moved by the simulation, so its transform is
        // not rewritten.
        const bool frozen = rb.getLinearFactor().isZero() && rb.getAngularFactor().isZero();
        if (!frozen) {
            const btTransform& t = rb.getWorldTransform();
            bs->owner->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        }
        // Without this, the next Sync would take the simulation's own movement for a move by game
        // code and teleport the body. The children moved along with it and are cleared for the
        // same reason.
        bs->owner->transform().hasChanged = false;
        for (ColliderState* cs : bs->children) cs->owner->transform().hasChanged = false;
    }
}

}  // namespace brisal
