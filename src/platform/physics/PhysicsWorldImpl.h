#pragma once
// Private to the physics module: the Bullet objects behind colliders and bodies, and the world
// that owns them. Nothing outside src/platform/physics includes this.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace brisal {

class Object;
struct BodyState;
struct ColliderState;

// The user pointer of every Bullet collision object.
struct PhysicsHandle {
    ColliderState* collider = nullptr;      // a collider with its own collision object
    BodyState* body = nullptr;              // a rigid body (a compound of its solid colliders)
    const BodyState* owningBody = nullptr;  // the body it moves with (itself for a body)
    Object* layerObject = nullptr;          // whose layer filters its pairs
    bool live = false;                      // takes part in pairs and queries
};

struct ColliderState {
    Collider* owner = nullptr;
    std::uint32_t id = 0;
    size_t slot = 0;  // index in the world's list
    bool enabled = false;
    bool needsResolve = true;
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape builtShape;
    // Its own collision object: static colliders and triggers (also triggers that move with a body).
    std::unique_ptr<btCollisionObject> object;
    PhysicsHandle handle;
    BodyState* body = nullptr;        // the body it moves with, if any
    BodyState* compoundOf = nullptr;  // the body whose compound holds it (solid colliders of a body)
    std::uint32_t queryStamp = 0;
    std::uint32_t touchRound = 0;  // the last step that left it touching something
    bool badPoseLogged = false;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    size_t slot = 0;
    bool enabled = false;
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool teleport = true;
    // Enabled again: its broadphase pairs are looked for afresh once it is placed, and children
    // kept from when it was parked are checked at the next sync.
    bool refreshPairs = false;
    bool checkChildren = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    PhysicsHandle handle;
    std::vector<ColliderState*> children;  // in compound child order
    std::vector<ColliderState*> riders;    // every collider whose body this is (children and triggers)
    Vec3 stepStartVelocity{0.f};
    bool badPoseLogged = false;
};

// A pair of colliders touching in the last step, keyed by their ids (lower first).
struct TouchPair {
    std::uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool entered = false;  // its enter event has been delivered
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals point towards a
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;
    std::unique_ptr<btSphereShape> querySphere;
    btCollisionObject queryObject;

    PhysicsWorld& owner;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::uint32_t nextColliderId = 1;
    std::uint32_t queryStamp = 0;
    std::vector<const btDbvtProxy*> fanCandidates;  // reused by every probe fan
    struct FanRay {
        Vec3 end;
        bool usable;
    };
    std::vector<FanRay> fanEnds;
    LayerMatrix layers = LayerMatrix::AllMeet();
    // Trigger pairs found overlapping in this step's collision pass (no contact points: a trigger
    // only needs to know that it overlaps).
    struct Overlap {
        Collider* a;
        Collider* b;
    };
    std::vector<Overlap> triggerOverlaps;
    bool stale = true;  // something changed since the last sync
    long long syncedFrame = -1;
    long long syncedStep = -1;

    // Touch tracking and events.
    std::vector<TouchPair> touching;  // sorted by key
    std::vector<TouchPair> scratch;
    std::uint32_t touchRound = 1;  // counts the steps that found touches
    struct Event {
        enum Kind { Enter, Exit } kind;
        std::uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
    };
    std::vector<Event> events;
    std::vector<Event> pendingExits;
    bool flushingExits = false;

    // Membership.
    ColliderState& StateOf(Collider& c);
    BodyState& StateOf(Rigidbody& b);
    void ForgetCollider(ColliderState& cs);
    void ForgetBody(BodyState& bs);
    void MarkSubtreeForResolve(Object& root);
    void SetBody(ColliderState& cs, BodyState* body);

    // Keeping Bullet in step with the transforms.
    void Sync();
    void SyncIfStale();
    void Resolve(ColliderState& cs);
    void RebuildShape(ColliderState& cs);
    void RebuildCompound(BodyState& bs);
    void ApplySettings(BodyState& bs);
    void Teleport(BodyState& bs);
    void DropDisabledChildren(BodyState& bs);
    void PlaceStandalone(ColliderState& cs);
    void SetLive(PhysicsHandle& h, btCollisionObject& o, bool live);
    void RemovePairs(btCollisionObject& o);
    void ForceAabbUpdate(btCollisionObject& o);
    void WriteBack();

    // Pairs and events.
    bool Allowed(const PhysicsHandle* a, const PhysicsHandle* b) const;
    bool LayersCollide(int a, int b) const;
    void FindPairsAgain();
    static bool IsTrigger(const PhysicsHandle& h);
    void TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
    Collider* ColliderAt(const PhysicsHandle* h, int childIndex) const;
    void ScanTouches();
    void DiffTouches();
    void DeliverEvents();
    void DropTouches(Collider& c);
    void FlushExits();
    void Deliver(Collider& receiver, Collider& other, Event::Kind kind, bool trigger, const TouchPair* pair,
                 bool receiverIsA);

    float fixedStepForVelocity = 0.02f;
};

PhysicsHandle* HandleOf(const btCollisionObject* o);
btTransform ToBt(const Vec3& p, const Quat& q);
inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace brisal
