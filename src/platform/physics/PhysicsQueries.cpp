// Ray casts and overlap spheres, filtered by the layer of each collider's own object.

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace brisal {
namespace {

// Mask 5 (binary 101) admits layers 0 and 2. The range test guards the shift, which is undefined
// for negative amounts or 32 and more; a collider on such a layer is never found by a query.
bool InMask(const Collider& c, unsigned mask) {
    const int layer = c.object().layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

// Whether a collider behind a broadphase entry could answer a query. Asked before Bullet tests the
// shape itself, so scenery, coins and view boxes outside the query's layers cost a box test only.
bool MayAnswer(const PhysicsHandle* h, unsigned mask, TriggerQuery triggers) {
    if (!h || !h->live) return false;
    // Needs the same conditions as the callbacks' own checks, or a collider that should be found
    // would be filtered out early.
    const auto answers = [&](const Collider* c) {
        return c && InMask(*c, mask) && !(triggers == TriggerQuery::Ignore && c->isTrigger());
    };
    if (h->collider) return answers(h->collider->owner);
    if (!h->body) return false;
    // One child that could answer is enough to let the whole body through. Which child was really
    // hit is known only later, so the callbacks check the collider again.
    for (const auto& kid : h->body->children)
        if (answers(kid->owner)) return true;
    return false;
}

// Works in two ways. With all null it keeps the nearest hit and shortens the ray to it; with a
// list it collects each accepted hit and leaves the ray at full length. Only the first way sets
// m_collisionObject, so hasHit is meaningful only there.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, float length,
                unsigned mask, TriggerQuery triggers, std::vector<RaycastHit>* all)
        : impl(impl), from(from), to(to), length(length), mask(mask), triggers(triggers), all(all) {}

    // Stands in for Bullet's group and mask test, which is not consulted.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAnswer(HandleOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex. A plain shape has no
        // shape info and gets -1, which ColliderAt resolves from the handle.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.ColliderAt(HandleOf(r.m_collisionObject), child);
        // A body let through by one child may be hit on another that the query excludes. Returning
        // the fraction unchanged ignores this hit and lets the ray go on behind it.
        if (!c || !InMask(*c, mask) || (triggers == TriggerQuery::Ignore && c->isTrigger()))
            return m_closestHitFraction;
        // A local normal is turned into world space by the rotation alone, since a direction must
        // not be shifted by the position.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c;
        hit.object = &c->object();
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = glm::normalize(FromBt(normal));
        // The fraction runs from 0 to 1 along the ray: 0.25 of a ray 40 long is a distance of 10.
        hit.distance = r.m_hitFraction * length;
        if (all) {
            all->push_back(hit);
            // Leaving the closest fraction alone keeps Bullet from skipping colliders that lie
            // behind this one.
            return m_closestHitFraction;
        }
        // The smaller fraction makes Bullet pass over anything farther away, and hasHit looks at
        // m_collisionObject, so both must be set along with best.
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
    // Not owned; null asks for the nearest hit only.
    std::vector<RaycastHit>* all;
    RaycastHit best;
};

// Bullet reports contact points, possibly several for one collider; this boils them down to a list
// of distinct colliders.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(PhysicsWorld::Impl& impl, unsigned mask, TriggerQuery triggers,
                    std::vector<Collider*>& out)
        : impl(impl), mask(mask), triggers(triggers), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAnswer(HandleOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the two objects in either order, so the query sphere is recognised
        // by its address and the child index is taken from the other side.
        const bool firstIsQuery = w0->getCollisionObject() == &impl.queryObject;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        Collider* c = impl.ColliderAt(HandleOf(other->getCollisionObject()), firstIsQuery ? index1 : index0);
        if (!c || !c->state() || !InMask(*c, mask) || (triggers == TriggerQuery::Ignore && c->isTrigger()))
            return 0;
        // OverlapSphere raises the world's stamp for each query, so a collider bearing the current
        // number is already in the list. This saves a search through out and any reset between
        // queries.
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

// Lists the broadphase entries whose boxes meet a box and whose colliders could answer the query.
struct CandidateCallback : btBroadphaseAabbCallback {
    CandidateCallback(unsigned mask, TriggerQuery triggers, std::vector<const btDbvtProxy*>& out)
        : mask(mask), triggers(triggers), out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        // The cast relies on the world using Bullet's dynamic tree broadphase; CastAmong reads the
        // leaf boxes of these proxies.
        if (MayAnswer(HandleOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers))
            out.push_back(static_cast<const btDbvtProxy*>(proxy));
        return true;
    }

    unsigned mask;
    TriggerQuery triggers;
    std::vector<const btDbvtProxy*>& out;
};

// One ray of a fan against the fan's candidates, exactly as the world's ray cast tests them: the
// ray against each entry's broadphase box first (the box a moving collider had at its last
// update, so a fan finds what single rays find), then against the shape.
void CastAmong(const std::vector<const btDbvtProxy*>& candidates, const btVector3& from, const btVector3& to,
               btCollisionWorld::RayResultCallback& cb) {
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse in place of a division by zero. Direction (0, -1,
        // 0) gives signs 0, 1, 0, which tell the box test which face the ray reaches first on each
        // axis.
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    // With dir of unit length this is the length of the ray, the farthest a box may lie.
    const btScalar lambdaMax = dir.dot(to - from);
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    // Candidates are in no order of distance. The nearest hit still wins, because the callback's
    // closest fraction shrinks with each hit and farther ones are then refused.
    for (const btDbvtProxy* proxy : candidates) {
        // A hit at the very start of the ray cannot be beaten.
        if (cb.m_closestHitFraction == btScalar(0)) return;
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The callback's needsCollision is not asked here, as the candidates passed the same test
        // when they were collected.
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(),
                                        cb);
    }
}

// Checks a ray; logs and refuses what cannot be cast.
bool UsableRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& unit) {
    // An infinite length passes this test and only NaN is refused; the callers cut it down to
    // kUnlimited.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error(
            "Physics: ray cast refused: origin ({}, {}, {}), direction ({}, {}, {}) or length {} is not a "
            "number",
            origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance);
        return false;
    }
    const float len = glm::length(direction);
    // Also protects the division below: a direction of (1e-7, 0, 0) is refused, not blown up to
    // unit length.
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

// hit is written only when something was hit. False covers both a miss and a refused ray; the
// refusal is logged.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, TriggerQuery triggers) {
    Vec3 unit;
    if (!UsableRay(origin, direction, maxDistance, unit)) return false;
    // Cut down before the end point is worked out: infinity times a zero component of the
    // direction would give NaN.
    maxDistance = std::min(maxDistance, kUnlimited);
    // Brings in what game code has changed before Bullet looks at the world; it has to precede the
    // cast.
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
    // Emptied before the ray is checked, so a refused ray leaves no hits from an earlier call.
    out.clear();
    Vec3 unit;
    if (!UsableRay(origin, direction, maxDistance, unit)) return 0;
    maxDistance = std::min(maxDistance, kUnlimited);
    impl_->SyncIfStale();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
    RayCallback cb(*impl_, from, to, maxDistance, layerMask, triggers, &out);
    impl_->world->rayTest(from, to, cb);
    // Bullet reports hits in the order it visits objects, not by distance. Hits at equal distance
    // stay in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 unsigned layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

// hits[i] answers directions[i], and a ray that misses or is refused leaves a default RaycastHit
// there. The result is the number of rays that hit. All rays share one sync and one broadphase
// search.
int PhysicsWorld::RaycastFan(const Vec3& origin, std::span<const Vec3> directions, std::span<RaycastHit> hits,
                             float maxDistance, unsigned layerMask, TriggerQuery triggers) {
    if (hits.size() < directions.size()) {
        Log::Error("Physics: ray fan refused: {} directions but room for {} hits", directions.size(),
                   hits.size());
        return 0;
    }
    // Clears the whole span, including entries beyond the number of directions.
    std::fill(hits.begin(), hits.end(), RaycastHit{});
    if (directions.empty()) return 0;
    Vec3 unit;
    // A bad origin or length spoils every ray of the fan: said once, not once a ray.
    if ((!IsFinite(origin) || !(maxDistance > 0)) && !UsableRay(origin, directions[0], maxDistance, unit))
        return 0;
    maxDistance = std::min(maxDistance, kUnlimited);
    Impl& m = *impl_;
    // The ends of the usable rays, and the box that holds every one of them.
    m.fanEnds.clear();
    // Starts as a point at the origin and grows to each end. From (0, 0, 0), rays of length 10
    // along +x and +y give the box (0, 0, 0) to (10, 10, 0).
    Vec3 lo = origin, hi = origin;
    bool any = false;
    for (const Vec3& d : directions) {
        const bool usable = UsableRay(origin, d, maxDistance, unit);
        const Vec3 end = usable ? origin + unit * maxDistance : origin;
        // An unusable ray still takes a place, so that fanEnds[i] stays in line with
        // directions[i].
        m.fanEnds.push_back({end, usable});
        if (!usable) continue;
        any = true;
        lo = glm::min(lo, end);
        hi = glm::max(hi, end);
    }
    if (!any) return 0;
    // Must come before the search, which reads the boxes that the sync updates.
    m.SyncIfStale();
    m.fanCandidates.clear();
    CandidateCallback collect(layerMask, triggers, m.fanCandidates);
    m.broadphase->aabbTest(ToBt(lo), ToBt(hi), collect);
    if (m.fanCandidates.empty()) return 0;

    int found = 0;
    const btVector3 from = ToBt(origin);
    for (size_t i = 0; i < directions.size(); ++i) {
        if (!m.fanEnds[i].usable) continue;
        const btVector3 to = ToBt(m.fanEnds[i].end);
        // Each ray needs a callback of its own, since the closest fraction and best hit of the
        // previous one would hide hits.
        RayCallback cb(m, from, to, maxDistance, layerMask, triggers, nullptr);
        CastAmong(m.fanCandidates, from, to, cb);
        if (!cb.hasHit()) continue;
        hits[i] = cb.best;
        ++found;
    }
    return found;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                unsigned layerMask, TriggerQuery triggers) {
    out.clear();
    // Written as a negated comparison so that a NaN radius is refused along with negative ones.
    // Zero is accepted and raised to 1e-4 below.
    if (!IsFinite(center) || !(radius >= 0)) {
        Log::Error("Physics: overlap sphere refused: centre ({}, {}, {}) or radius {} is unusable", center.x,
                   center.y, center.z, radius);
        return 0;
    }
    Impl& m = *impl_;
    m.SyncIfStale();
    // A new number makes every mark left by earlier queries out of date at once.
    ++m.queryStamp;
    // One sphere and one query object serve every call, so both radius and position are set anew
    // before the test.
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
