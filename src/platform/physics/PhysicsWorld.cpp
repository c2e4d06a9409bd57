#include "platform/physics/PhysicsWorld.h"

#include <atomic>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace brisal {
namespace {

std::atomic<std::uint64_t> g_libraryAllocations{0};

void* CountingAlloc(size_t size) {
    g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) {
    std::free(p);
}

// Bullet allocates through its own hook; counting there lets the benchmarks see its heap use.
void InstallAllocationCounter() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountingAlloc, CountingFree);
        return true;
    }();
    (void)installed;
}

// Pairs the layer matrix, the enabled flags or the static-static rule refuse are never made.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld::Impl& impl) : impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return impl.Allowed(HandleOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                            HandleOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }
    const PhysicsWorld::Impl& impl;
};

struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(config), impl(impl) {}
    PhysicsWorld::Impl& impl;
};

// A pair that became refused after it was made (a layer ignored, a side disabled) loses its
// contacts here, so the solver and the event scan never see stale points.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& impl = static_cast<Dispatcher&>(dispatcher).impl;
    const auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* a = HandleOf(o0);
    const auto* b = HandleOf(o1);
    const bool allowed = impl.Allowed(a, b);
    // A trigger pair needs no contact manifold: an overlap test answers all its events ask.
    const bool trigger = allowed && (PhysicsWorld::Impl::IsTrigger(*a) || PhysicsWorld::Impl::IsTrigger(*b));
    if (!allowed || trigger) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        if (trigger) impl.TestTriggerPair(*o0, *o1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsHandle* HandleOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsHandle*>(o->getUserPointer()) : nullptr;
}

btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    InstallAllocationCounter();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
    dispatcher->setNearCallback(NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Static colliders update their boxes when they are moved, not every step.
    world->setForceUpdateAllAabbs(false);
    querySphere = std::make_unique<btSphereShape>(1.f);
    queryObject.setCollisionShape(querySphere.get());
    touching.reserve(256);
    scratch.reserve(256);
    events.reserve(256);
    triggerOverlaps.reserve(256);
    pendingExits.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    // Anything still here belongs to components the engine is tearing down after us.
    for (auto& cs : colliders) {
        if (cs->object) world->removeCollisionObject(cs->object.get());
        cs->owner->SetState(nullptr);
    }
    for (auto& bs : bodies) {
        if (bs->rb) world->removeRigidBody(bs->rb.get());
        bs->owner->SetState(nullptr);
    }
    colliders.clear();
    bodies.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    SetGravity(gravity_);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep() {
    Simulate(Engine::Get().clock().fixedDeltaTime);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    if (!IsFinite(g)) {
        Log::Error("Physics: gravity ({}, {}, {}) is not finite; keeping the old value", g.x, g.y, g.z);
        return;
    }
    gravity_ = g;
    impl_->world->setGravity(ToBt(g));
    for (auto& bs : impl_->bodies) bs->settingsDirty = true;
    impl_->stale = true;
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
    const LayerMatrix old = impl_->layers;
    impl_->layers = matrix;
    for (int a = 0; a < 32; ++a)
        if (matrix.Row(a) & ~old.Row(a)) return impl_->FindPairsAgain();
}

const LayerMatrix& PhysicsWorld::layerMatrix() const {
    return impl_->layers;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics: IgnoreLayerCollision with a layer outside 0..31 ({}, {})", a, b);
        return;
    }
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    impl_->layers.Set(a, b, !ignore);
    if (!ignore) impl_->FindPairsAgain();
}

// Pairs refused while their layers did not meet are found again only when boxes are inserted anew.
void PhysicsWorld::Impl::FindPairsAgain() {
    for (auto& cs : colliders)
        if (cs->object && cs->handle.live) ForceAabbUpdate(*cs->object);
    for (auto& bs : bodies)
        if (bs->handle.live) ForceAabbUpdate(*bs->rb);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

std::uint64_t PhysicsWorld::LibraryAllocationCount() {
    return g_libraryAllocations.load();
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    m.Sync();
    for (auto& bs : m.bodies)
        if (bs->enabled) bs->stepStartVelocity = FromBt(bs->rb->getLinearVelocity());
    m.triggerOverlaps.clear();
    m.world->stepSimulation(dt, 0, dt);
    m.WriteBack();
    m.syncedStep = -1;  // bodies moved: the next query reads them afresh
    m.ScanTouches();
    m.DiffTouches();
    m.DeliverEvents();
}

// ---- membership --------------------------------------------------------------------------------

ColliderState& PhysicsWorld::Impl::StateOf(Collider& c) {
    if (c.state()) return *c.state();
    auto cs = std::make_unique<ColliderState>();
    cs->owner = &c;
    cs->id = nextColliderId++;
    cs->slot = colliders.size();
    cs->handle.collider = cs.get();
    cs->handle.layerObject = &c.object();
    c.SetState(cs.get());
    colliders.push_back(std::move(cs));
    return *colliders.back();
}

BodyState& PhysicsWorld::Impl::StateOf(Rigidbody& b) {
    if (b.state()) return *b.state();
    auto bs = std::make_unique<BodyState>();
    bs->owner = &b;
    bs->slot = bodies.size();
    bs->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    bs->rb = std::make_unique<btRigidBody>(info);
    bs->rb->setFlags(bs->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bs->handle.body = bs.get();
    bs->handle.owningBody = bs.get();
    bs->handle.layerObject = &b.object();
    bs->rb->setUserPointer(&bs->handle);
    bs->rb->forceActivationState(DISABLE_SIMULATION);
    b.SetState(bs.get());
    BodyState* raw = bs.get();
    bodies.push_back(std::move(bs));
    world->addRigidBody(raw->rb.get());
    return *raw;
}

void PhysicsWorld::Impl::SetBody(ColliderState& cs, BodyState* body) {
    if (cs.body == body) return;
    if (cs.body) std::erase(cs.body->riders, &cs);
    cs.body = body;
    if (body) body->riders.push_back(&cs);
}

void PhysicsWorld::Impl::ForgetCollider(ColliderState& cs) {
    DropTouches(*cs.owner);
    SetBody(cs, nullptr);
    if (cs.compoundOf) {
        std::erase(cs.compoundOf->children, &cs);
        cs.compoundOf->shapeDirty = true;
    }
    if (cs.object) world->removeCollisionObject(cs.object.get());
    cs.owner->SetState(nullptr);
    const size_t slot = cs.slot;
    std::swap(colliders[slot], colliders.back());
    colliders[slot]->slot = slot;
    colliders.pop_back();  // frees cs
    stale = true;
}

void PhysicsWorld::Impl::ForgetBody(BodyState& bs) {
    for (ColliderState* cs : bs.riders) {
        cs->body = nullptr;
        cs->compoundOf = nullptr;
        cs->handle.owningBody = nullptr;
        cs->needsResolve = true;
    }
    bs.riders.clear();
    world->removeRigidBody(bs.rb.get());
    bs.owner->SetState(nullptr);
    const size_t slot = bs.slot;
    std::swap(bodies[slot], bodies.back());
    bodies[slot]->slot = slot;
    bodies.pop_back();
    stale = true;
}

// The colliders below a body that changed state find their body again at the next sync.
void PhysicsWorld::Impl::MarkSubtreeForResolve(Object& root) {
    for (const auto& c : root.components())
        if (Collider* col = c->AsCollider(); col && col->state()) col->state()->needsResolve = true;
    for (Transform* t : root.transform().children()) MarkSubtreeForResolve(t->object());
}

void PhysicsWorld::Enable(Collider& c) {
    ColliderState& cs = impl_->StateOf(c);
    cs.enabled = true;
    cs.needsResolve = true;
    impl_->stale = true;
}

void PhysicsWorld::Disable(Collider& c) {
    ColliderState* cs = c.state();
    if (!cs || !cs->enabled) return;
    cs->enabled = false;
    if (cs->object) impl_->SetLive(cs->handle, *cs->object, false);
    // Parked with its body (a pooled instance going back): it stays in the body's compound and
    // list, so enabling the two again rebuilds nothing. A body still live lets go of it at once.
    const bool parkedWithBody = cs->body && !cs->body->enabled;
    if (cs->compoundOf && !parkedWithBody) {
        std::erase(cs->compoundOf->children, cs);
        cs->compoundOf->shapeDirty = true;
        cs->compoundOf = nullptr;
    }
    if (!parkedWithBody) impl_->SetBody(*cs, nullptr);
    impl_->stale = true;
    impl_->DropTouches(c);
}

void PhysicsWorld::Forget(Collider& c) {
    if (ColliderState* cs = c.state()) {
        Disable(c);
        impl_->ForgetCollider(*cs);
    }
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    if (ColliderState* cs = c.state()) {
        cs->shapeDirty = true;
        cs->needsResolve = true;  // a trigger flag change moves it in or out of its body's compound
        impl_->stale = true;
    }
}

void PhysicsWorld::Enable(Rigidbody& b) {
    BodyState& bs = impl_->StateOf(b);
    bs.enabled = true;
    bs.teleport = true;
    bs.rb->forceActivationState(DISABLE_DEACTIVATION);
    // Settings changed while it was off were applied then (or wait behind the flag); a body comes
    // back with the velocity it left with, none.
    if (bs.settingsDirty) impl_->ApplySettings(bs);
    // Its pairs are looked for at the next sync, once it stands where its transform is.
    bs.handle.live = true;
    bs.refreshPairs = true;
    bs.checkChildren = true;
    impl_->MarkSubtreeForResolve(b.object());
    impl_->stale = true;
}

void PhysicsWorld::Disable(Rigidbody& b) {
    BodyState* bs = b.state();
    if (!bs || !bs->enabled) return;
    bs->enabled = false;
    impl_->SetLive(bs->handle, *bs->rb, false);
    bs->rb->forceActivationState(DISABLE_SIMULATION);
    bs->rb->setLinearVelocity(btVector3(0, 0, 0));
    bs->rb->setAngularVelocity(btVector3(0, 0, 0));
    bs->rb->clearForces();
    bs->refreshPairs = false;
    // Its colliders keep their places in it: those disabled with it (a pooled instance parked
    // whole) come back as they were. Those left enabled look for a body again at the next sync
    // and stand alone until it is enabled again.
    for (ColliderState* cs : bs->riders) cs->needsResolve = true;
    impl_->stale = true;
}

void PhysicsWorld::Forget(Rigidbody& b) {
    if (BodyState* bs = b.state()) {
        Disable(b);
        impl_->ForgetBody(*bs);
    }
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& b) {
    if (BodyState* bs = b.state()) {
        impl_->ApplySettings(*bs);
        impl_->stale = true;
    }
}

// ---- installation ------------------------------------------------------------------------------

PhysicsWorld& InstallPhysics(Engine& engine) {
    if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
    return *engine.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld& Physics() {
    return InstallPhysics(Engine::Get());
}

}  // namespace brisal
