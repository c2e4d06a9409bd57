// Which pairs may touch, and turning Bullet's contact manifolds into trigger enter and exit and
// contact events, tracked step to step by collider pair.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace brisal {
namespace {

// Bullet keeps points a little apart from touching; these count as touching.
constexpr float kContactSlop = 0.01f;

// Puts a in the high 32 bits and b in the low ones, so ids 3 and 7 give 0x0000000300000007.
// Callers pass the smaller id first, which gives a pair one key whichever side Bullet lists as
// body 0.
std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The order lower_bound uses to find a pair in touching; it holds only while that list stays
// sorted by key.
bool ByKey(const TouchPair& p, std::uint64_t key) {
    return p.key < key;
}

// Points beyond kMaxContacts are dropped and the first ones found are kept, so the fixed array is
// never overrun.
void AddPoint(TouchPair& p, const ContactPoint& c) {
    if (p.count < Collision::kMaxContacts) p.points[p.count++] = c;
}

}  // namespace

// A layer outside 0..31 has no row in the matrix and meets everything here, so the range test has
// to come before Meets.
bool PhysicsWorld::Impl::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return layers.Meets(a, b);
}

// A handle without a collider, such as one that stands for a whole body, counts as solid.
bool PhysicsWorld::Impl::IsTrigger(const PhysicsHandle& h) {
    return h.collider && h.collider->owner->isTrigger();
}

// The pair rules that ScanTouches applies to each manifold. The null and live tests come first
// because the later ones read through both handles.
bool PhysicsWorld::Impl::Allowed(const PhysicsHandle* a, const PhysicsHandle* b) const {
    if (!a || !b || !a->live || !b->live) return false;
    if (!a->owningBody && !b->owningBody) return false;  // two static colliders never meet
    // Two sides with the same owning body never meet, for example two triggers that move with one
    // body.
    if (a->owningBody && a->owningBody == b->owningBody) return false;
    // Two triggers meet only when one of them asks to.
    if (IsTrigger(*a) && IsTrigger(*b) && !a->collider->owner->meetsTriggers() &&
        !b->collider->owner->meetsTriggers())
        return false;
    return LayersCollide(a->layerObject->layer(), b->layerObject->layer());
}

namespace {

// Whether two convex shapes overlap: GJK on their cores, then their margins (a sphere's core is
// its centre, a capsule's its segment). No penetration depth is worked out.
bool ConvexOverlap(const btConvexShape& s0, const btTransform& t0, const btConvexShape& s1,
                   const btTransform& t1) {
    // For two spheres of radius 0.5 with centres 0.9 apart, the core distance 0.9 is below the
    // margin sum 1.0, so they overlap. At exactly 1.0 they do not.
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&s0, t0, &s1, t1, t1.getOrigin() - t0.getOrigin(), result))
        return true;  // the cores overlap (or GJK could not tell, which happens only when they touch)
    return result.distance < s0.getMargin() + s1.getMargin();
}

bool BoxesOverlap(const btCollisionShape& s0, const btTransform& t0, const btCollisionShape& s1,
                  const btTransform& t1) {
    btVector3 min0, max0, min1, max1;
    s0.getAabb(t0, min0, max0);
    s1.getAabb(t1, min1, max1);
    return TestAabbAgainstAabb2(min0, max0, min1, max1);
}

bool ShapesOverlap(const btCollisionShape& s0, const btTransform& t0, const btCollisionShape& s1,
                   const btTransform& t1) {
    // The box test is cheap and rejects distant pairs before GJK runs.
    if (!BoxesOverlap(s0, t0, s1, t1)) return false;
    if (!s0.isConvex() || !s1.isConvex()) return true;  // only convex shapes are made; boxes decide otherwise
    return ConvexOverlap(static_cast<const btConvexShape&>(s0), t0, static_cast<const btConvexShape&>(s1),
                         t1);
}

}  // namespace

// A pair with a trigger side: each collider of one side against each of the other (a body
// stands for the solid colliders of its compound).
void PhysicsWorld::Impl::TestTriggerPair(const btCollisionObject& o0, const btCollisionObject& o1) {
    // Both objects must carry a handle, since their parts are read through it.
    const PhysicsHandle* h0 = HandleOf(&o0);
    const PhysicsHandle* h1 = HandleOf(&o1);
    // Calls visit with a collider, its shape and its world pose. A standalone collider is one
    // part; a body gives one part per compound child, posed by the body's transform times the
    // child's.
    auto forEachPart = [](const btCollisionObject& o, const PhysicsHandle& h, auto&& visit) {
        if (h.collider) return visit(h.collider->owner, *o.getCollisionShape(), o.getWorldTransform());
        // A body without solid shapes has the empty shape in place of its compound (see
        // RebuildCompound) and offers no parts.
        if (!h.body || o.getCollisionShape() != h.body->compound.get()) return;
        const btCompoundShape& compound = *h.body->compound;
        // Resolve changes the children list before RebuildCompound brings the compound in line, so
        // the smaller count keeps both indexes in range.
        const int n = std::min(compound.getNumChildShapes(), static_cast<int>(h.body->children.size()));
        for (int i = 0; i < n; ++i)
            visit(h.body->children[static_cast<size_t>(i)]->owner, *compound.getChildShape(i),
                  o.getWorldTransform() * compound.getChildTransform(i));
    };
    forEachPart(o0, *h0, [&](Collider* c0, const btCollisionShape& s0, const btTransform& t0) {
        forEachPart(o1, *h1, [&](Collider* c1, const btCollisionShape& s1, const btTransform& t1) {
            // Only recorded here: ScanTouches turns the list into pairs, and merges a pair that
            // was recorded more than once.
            if (c0 != c1 && ShapesOverlap(s0, t0, s1, t1)) triggerOverlaps.push_back({c0, c1});
        });
    });
}

// Finds the collider behind a hit. The child index counts in the order of the body's children,
// which is the order RebuildCompound adds their shapes.
Collider* PhysicsWorld::Impl::ColliderAt(const PhysicsHandle* h, int childIndex) const {
    if (!h) return nullptr;
    if (h->collider) return h->collider->owner;
    if (!h->body) return nullptr;
    const auto& kids = h->body->children;
    if (childIndex >= 0 && childIndex < static_cast<int>(kids.size())) return kids[childIndex]->owner;
    // An index outside the list, such as -1, is still clear when the body has one collider. With
    // several it is ambiguous, and the callers skip a null result.
    return kids.size() == 1 ? kids[0]->owner : nullptr;
}

// Builds this step's touching pairs in scratch from two sources, the recorded trigger overlaps and
// Bullet's manifolds, then sorts and merges them for DiffTouches to compare with the previous
// list.
void PhysicsWorld::Impl::ScanTouches() {
    scratch.clear();
    for (const Overlap& o : triggerOverlaps) {
        if (!o.a->state() || !o.b->state()) continue;
        // Side a is the one with the smaller id: colliders 9 and 4 are stored as a = 4 and b = 9,
        // so a pair keeps its sides from step to step.
        const bool swapped = o.a->state()->id > o.b->state()->id;
        TouchPair p;
        p.key =
            swapped ? KeyOf(o.b->state()->id, o.a->state()->id) : KeyOf(o.a->state()->id, o.b->state()->id);
        p.a = swapped ? o.b : o.a;
        p.b = swapped ? o.a : o.b;
        p.trigger = true;
        scratch.push_back(p);
    }
    triggerOverlaps.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const PhysicsHandle* h0 = HandleOf(m->getBody0());
        const PhysicsHandle* h1 = HandleOf(m->getBody1());
        // A manifold can outlive the rules it was made under, since SetLive leaves pairs in the
        // broadphase, so the pair is judged again.
        if (!Allowed(h0, h1)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderAt(h0, pt.m_index0);
            Collider* c1 = ColliderAt(h1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->state() || !c1->state()) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            // A positive distance is a gap. Solid colliders touch across a gap of up to 0.01,
            // while a trigger needs a gap of zero or real overlap.
            if (pt.getDistance() > (trigger ? 0.f : kContactSlop)) continue;
            const bool swapped = c0->state()->id > c1->state()->id;
            const std::uint64_t key =
                swapped ? KeyOf(c1->state()->id, c0->state()->id) : KeyOf(c0->state()->id, c1->state()->id);
            // Only the last entry is compared, which joins neighbouring points of one pair. The
            // same key may still turn up again from another manifold; the merge after the sort
            // handles that.
            if (scratch.empty() || scratch.back().key != key) {
                TouchPair p;
                p.key = key;
                p.a = swapped ? c1 : c0;
                p.b = swapped ? c0 : c1;
                p.trigger = trigger;
                scratch.push_back(p);
            }
            // Bullet's normal points from body 1 towards body 0.
            const Vec3 normal = FromBt(pt.m_normalWorldOnB);
            // The point is midway between the two surfaces. Turning the normal when the sides were
            // swapped makes every stored normal point from b towards a.
            AddPoint(scratch.back(),
                     {(FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f,
                      swapped ? -normal : normal, pt.getDistance()});
        }
    }
    // Sorting puts equal keys side by side for the merge below, and both DiffTouches and the
    // lookup in DeliverEvents depend on this order.
    std::sort(scratch.begin(), scratch.end(),
              [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; });
    // One entry per collider pair, with the points of all its manifolds.
    size_t out = 0;
    // Compacts in place: out never passes i, so no unread entry is overwritten. Keys 5, 5, 8
    // become 5, 8.
    for (size_t i = 0; i < scratch.size(); ++i) {
        if (out > 0 && scratch[out - 1].key == scratch[i].key) {
            for (int k = 0; k < scratch[i].count; ++k) AddPoint(scratch[out - 1], scratch[i].points[k]);
        } else {
            scratch[out++] = scratch[i];
        }
    }
    scratch.resize(out);
}

// Walks two lists sorted by key side by side. With touching {2, 5} and scratch {5, 9}, pair 2 has
// ended, pair 5 goes on and pair 9 is new.
void PhysicsWorld::Impl::DiffTouches() {
    events.clear();
    size_t i = 0, j = 0;
    while (i < touching.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < touching.size() && touching[i].key < scratch[j].key)) {
            const TouchPair& gone = touching[i++];
            // Only triggers have an exit event, and only when their Enter was delivered, so a
            // receiver is not told of an end without a beginning.
            if (gone.trigger && gone.entered) events.push_back({Event::Exit, gone.key, gone.a, gone.b, true});
        } else if (i == touching.size() || scratch[j].key < touching[i].key) {
            const TouchPair& fresh = scratch[j++];
            events.push_back({Event::Enter, fresh.key, fresh.a, fresh.b, fresh.trigger});
        } else {
            // The flag moves over to the new entry. A pair whose Enter has not been delivered is
            // queued again, because the clear above drops events still waiting from an earlier
            // call.
            scratch[j].entered = touching[i].entered;
            if (!scratch[j].entered)
                events.push_back(
                    {Event::Enter, scratch[j].key, scratch[j].a, scratch[j].b, scratch[j].trigger});
            ++i;
            ++j;
        }
    }
    touching.swap(scratch);
    // Disabling a collider looks for its touches only when it has some.
    ++touchRound;
    // Both sides of each current pair get this round's number. DropTouches takes any other number
    // to mean the collider has no touches.
    for (const TouchPair& p : touching) p.a->state()->touchRound = p.b->state()->touchRound = touchRound;
}

// Callbacks may disable or destroy colliders, so the sides are looked up afresh for each event and
// the event is held as a copy.
void PhysicsWorld::Impl::DeliverEvents() {
    for (size_t k = 0; k < events.size(); ++k) {
        const Event e = events[k];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.kind == Event::Exit) {
            Deliver(*a, *b, Event::Exit, true, nullptr, true);
            Deliver(*b, *a, Event::Exit, true, nullptr, false);
            continue;
        }
        // A callback may have disabled one side since: its pair is gone and it meets nothing.
        auto it = std::lower_bound(touching.begin(), touching.end(), e.key, ByKey);
        if (it == touching.end() || it->key != e.key || it->entered) continue;
        // Set before the callbacks run: if one of them disables a side, DropTouches then sees a
        // delivered Enter and raises the matching Exit.
        it->entered = true;
        // Copied because a callback can reach DropTouches, which erases from touching and would
        // leave the iterator dangling.
        const TouchPair pair = *it;
        Deliver(*a, *b, Event::Enter, e.trigger, &pair, true);
        // The first side's callback may have removed either collider, so both are checked again
        // before the second side hears of it.
        if (e.b.Get() && e.a.Get()) Deliver(*b, *a, Event::Enter, e.trigger, &pair, false);
    }
    events.clear();
}

// Ends all touches of one collider at once. Its pairs are erased before the exits are delivered,
// so a callback that drops the same collider again finds nothing and raises no second Exit.
void PhysicsWorld::Impl::DropTouches(Collider& c) {
    if (c.state() && c.state()->touchRound != touchRound) return;
    for (const TouchPair& p : touching)
        if ((p.a == &c || p.b == &c) && p.trigger && p.entered)
            pendingExits.push_back({Event::Exit, p.key, p.a, p.b, true});
    std::erase_if(touching, [&](const TouchPair& p) { return p.a == &c || p.b == &c; });
    FlushExits();
}

// Exits raised while exits are being delivered wait in the queue for the outer loop.
void PhysicsWorld::Impl::FlushExits() {
    if (flushingExits) return;
    flushingExits = true;
    while (!pendingExits.empty()) {
        // Copied and popped before delivery, since a callback can add to the queue.
        const Event e = pendingExits.back();
        pendingExits.pop_back();
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, Event::Exit, true, nullptr, true);
        Deliver(*b, *a, Event::Exit, true, nullptr, false);
    }
    flushingExits = false;
}

// Tells one side of a pair: the components on the collider's own object first, then those on its
// body's object. Triggers are handed the other collider, contacts a filled Collision.
void PhysicsWorld::Impl::Deliver(Collider& receiver, Collider& other, Event::Kind kind, bool trigger,
                                 const TouchPair* pair, bool receiverIsA) {
    Object* own = &receiver.object();
    const BodyState* body = receiver.state() ? receiver.state()->body : nullptr;
    Object* bodyObject = body ? &body->owner->object() : nullptr;
    Collision collision;
    if (!trigger && pair) {
        const BodyState* otherBody = other.state() ? other.state()->body : nullptr;
        collision.collider = &other;
        collision.object = &other.object();
        collision.rigidbody = otherBody ? otherBody->owner : nullptr;
        // A side without a body counts as standing still. Own velocity (0, -5, 0) against a static
        // collider gives a relative velocity of (0, 5, 0).
        const Vec3 vOther = otherBody ? otherBody->stepStartVelocity : Vec3(0.f);
        const Vec3 vOwn = body ? body->stepStartVelocity : Vec3(0.f);
        collision.relativeVelocity = vOther - vOwn;
        collision.contactCount = pair->count;
        for (int i = 0; i < pair->count; ++i) {
            collision.points[i] = pair->points[i];
            // Stored normals point towards a, so they are turned for b: each receiver gets a
            // normal pointing towards itself.
            if (!receiverIsA) collision.points[i].normal = -collision.points[i].normal;
        }
    }
    auto callOn = [&](Object& o) {
        // Goes by index and asks for the size on every round, because a callback may add or remove
        // components and invalidate an iterator.
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            if (trigger)
                kind == Event::Enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
            else
                c->OnContact(collision);
        }
    };
    callOn(*own);
    // A collider on a child object also reports to its body's object. When both are the same
    // object, this test keeps its components from being called twice.
    if (bodyObject && bodyObject != own) callOn(*bodyObject);
}

}  // namespace brisal
