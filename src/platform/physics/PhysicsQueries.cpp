// Ray casts and overlap spheres, filtered by the layer of each collider's own object.

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace brisal {
namespace {

bool InMask(const Collider& c, unsigned mask) {
    const int layer = c.object().layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

// Whether a collider behind a broadphase entry could answer a query. Asked before Bullet tests the
// shape itself, so scenery, coins and view boxes outside the query's layers cost a box test only.
bool MayAnswer(const PhysicsHandle* h, unsigned mask, TriggerQuery triggers) {
    if (!h || !h->live) return false;
    const auto answers = [&](const Collider* c) {
        return c && InMask(*c, mask) && !(triggers == TriggerQuery::Ignore && c->isTrigger());
    };
    if (h->collider) return answers(h->collider->owner);
    if (!h->body) return false;
    for (const auto& kid : h->body->children)
        if (answers(kid->owner)) return true;
    return false;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, float length,
                unsigned mask, TriggerQuery triggers, std::vector<RaycastHit>* all)
        : impl(impl), from(from), to(to), length(length), mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAnswer(HandleOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.ColliderAt(HandleOf(r.m_collisionObject), child);
        if (!c || !InMask(*c, mask) || (triggers == TriggerQuery::Ignore && c->isTrigger()))
            return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c;
        hit.object = &c->object();
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = glm::normalize(FromBt(normal));
        hit.distance = r.m_hitFraction * length;
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = hit;
        return r.m_hitFraction;
    }

    const PhysicsWorld::Impl& impl;
    btVector3 from, to;
    float length;
    unsigned mask;
    TriggerQuery triggers;
    std::vector<RaycastHit>* all;
    RaycastHit best;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(PhysicsWorld::Impl& impl, unsigned mask, TriggerQuery triggers, std::vector<Collider*>& out)
        : impl(impl), mask(mask), triggers(triggers), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAnswer(HandleOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsQuery = w0->getCollisionObject() == &impl.queryObject;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        Collider* c = impl.ColliderAt(HandleOf(other->getCollisionObject()), firstIsQuery ? index1 : index0);
        if (!c || !c->state() || !InMask(*c, mask) || (triggers == TriggerQuery::Ignore && c->isTrigger())) return 0;
        if (c->state()->queryStamp == impl.queryStamp) return 0;  // each collider once
        c->state()->queryStamp = impl.queryStamp;
        out.push_back(c);
        return 0;
    }

    PhysicsWorld::Impl& impl;
    unsigned mask;
    TriggerQuery triggers;
    std::vector<Collider*>& out;
};

// Checks a ray; logs and refuses what cannot be cast.
bool UsableRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& unit) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics: ray cast refused: origin ({}, {}, {}), direction ({}, {}, {}) or length {} is not a number",
                   origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance);
        return false;
    }
    const float len = glm::length(direction);
    if (len < 1e-6f) {
        Log::Error("Physics: ray cast refused: the direction has no length");
        return false;
    }
    if (!(maxDistance > 0)) {
        Log::Error("Physics: ray cast refused: length {} is zero or negative", maxDistance);
        return false;
    }
    unit = direction / len;
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, TriggerQuery triggers) {
    Vec3 unit;
    if (!UsableRay(origin, direction, maxDistance, unit)) return false;
    maxDistance = std::min(maxDistance, kUnlimited);
    impl_->SyncIfStale();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
    RayCallback cb(*impl_, from, to, maxDistance, layerMask, triggers, nullptr);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask,
                           TriggerQuery triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                             float maxDistance, unsigned layerMask, TriggerQuery triggers) {
    out.clear();
    Vec3 unit;
    if (!UsableRay(origin, direction, maxDistance, unit)) return 0;
    maxDistance = std::min(maxDistance, kUnlimited);
    impl_->SyncIfStale();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
    RayCallback cb(*impl_, from, to, maxDistance, layerMask, triggers, &out);
    impl_->world->rayTest(from, to, cb);
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 unsigned layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, unsigned layerMask,
                                TriggerQuery triggers) {
    out.clear();
    if (!IsFinite(center) || !(radius >= 0)) {
        Log::Error("Physics: overlap sphere refused: centre ({}, {}, {}) or radius {} is unusable", center.x, center.y,
                   center.z, radius);
        return 0;
    }
    Impl& m = *impl_;
    m.SyncIfStale();
    ++m.queryStamp;
    m.querySphere->setUnscaledRadius(std::max(radius, 1e-4f));
    m.queryObject.setWorldTransform(ToBt(center, Quat(1, 0, 0, 0)));
    OverlapCallback cb(m, layerMask, triggers, out);
    m.world->contactTest(&m.queryObject, cb);
    return static_cast<int>(out.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                                   TriggerQuery triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

}  // namespace brisal
