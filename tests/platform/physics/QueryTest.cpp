// Ray casts (first hit and all hits) and overlap spheres filtered by layer, bounds, and the
// refusal of rays that cannot be cast.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <span>

#include "PhysicsFixture.h"

namespace brisal::testing {
namespace {

// Three boxes stand in a row along +z, each 1 thick, so a ray from the origin meets their near
// faces at 4.5, 9.5 and 14.5. Each has its own layer, and the last is a trigger. The distances and
// hit counts below follow from this row, so moving or adding a box here changes them.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        wall_ = MakeBox("Wall", Vec3(0, 0, 5), Vec3(2, 2, 1), "Environment");
        enemy_ = MakeBox("Enemy", Vec3(0, 0, 10), Vec3(2, 2, 1), "Enemy");
        zone_ = MakeBox("Zone", Vec3(0, 0, 15), Vec3(2, 2, 1), "Switch", true);
    }
    Object* wall_ = nullptr;
    Object* enemy_ = nullptr;
    Object* zone_ = nullptr;
};

// A collider outside the mask does not block the ray: the enemy is found at 9.5 although the wall
// stands in front of it. No step is run first, so the query has to see colliders that were only
// just created.
TEST_F(QueryTest, RaycastFindsTheNearestColliderOfTheMaskedLayers) {
    struct Case {
        const char* name;
        unsigned mask;
        float length;
        TriggerQuery triggers;
        Object* expected;
        float distance;
    };
    // Each distance is the box's centre less half its thickness, as in 5 - 0.5 = 4.5 for the wall.
    // The short ray ends at 9, half a unit before the enemy's face at 9.5.
    const Case cases[] = {
        {"everything", Layers::kAll, 100, TriggerQuery::Collide, wall_, 4.5f},
        {"enemies only", Layers::Mask("Enemy"), 100, TriggerQuery::Collide, enemy_, 9.5f},
        {"switches, triggers seen", Layers::Mask("Switch"), 100, TriggerQuery::Collide, zone_, 14.5f},
        {"switches, triggers ignored", Layers::Mask("Switch"), 100, TriggerQuery::Ignore, nullptr, 0},
        {"too short", Layers::Mask("Enemy"), 9, TriggerQuery::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit, c.length, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        // On a miss there is no hit to compare, so the zero distances in the table are never read.
        if (!found) continue;
        EXPECT_EQ(hit.object, c.expected);
        EXPECT_EQ(hit.collider, c.expected->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    // The direction has length 2 on purpose: callers need not normalize it. With no mask or
    // trigger argument the cast takes in the three boxes, the trigger zone included.
    std::vector<RaycastHit> hits = physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 2), 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, wall_);
    EXPECT_EQ(hits[1].object, enemy_);
    EXPECT_EQ(hits[2].object, zone_);
    // Two ways to drop one of the three: the mask leaves out the wall, and ignoring triggers
    // leaves out the zone.
    EXPECT_EQ(physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 1), 100, Layers::Mask("Enemy", "Switch")).size(),
              2u);
    EXPECT_EQ(physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 1), 100, Layers::kAll, TriggerQuery::Ignore).size(),
              2u);
    // The same buffer is reused.
    EXPECT_EQ(physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 1), hits, 6), 1);
    // Length 6 reaches the wall at 4.5 but not the enemy at 9.5. The buffer still held three hits
    // from the first cast, so its size shows that old results are replaced, not added to.
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(QueryTest, RaysSeeMovedDisabledAndCompoundColliders) {
    RaycastHit hit;
    // No step follows the move, so the cast itself must pick up the new transform: 3 - 0.5 = 2.5.
    wall_->transform().SetPosition(Vec3(0, 0, 3));
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f) << "a moved static collider is found where it now stands";
    wall_->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object, enemy_);
    // A body with colliders on two children of different layers: each child answers for itself.
    Object* ufo = MakeObject("Ufo", Vec3(0, 5, 0), "Enemy");
    // The children have no body of their own; their boxes belong to the one on Ufo. The scene is
    // at height 5, clear of the row of boxes, which reaches only to y = 1.
    AddBody(ufo, RigidbodyConstraints::FreezeAll);
    Object* dome = engine().CreateObject("Dome", &ufo->transform());
    dome->transform().SetLocalPosition(Vec3(0, 0, 2));
    dome->SetLayer(Layers::NameToLayer("Switch"));
    AddBox(dome, Vec3(1.f));
    Object* hull = engine().CreateObject("Hull", &ufo->transform());
    hull->SetLayer(Layers::NameToLayer("Enemy"));
    AddBox(hull, Vec3(1.f));
    // The hull is nearer, with its face at z = -0.5, but its layer is masked out. The dome's face
    // is at 2 - 0.5 = 1.5, which is 6.5 from the start at -5. The body's own layer, Enemy, does
    // not stand in for the dome's.
    ASSERT_TRUE(physics().Raycast(Vec3(0, 5, -5), Vec3(0, 0, 1), hit, 100, Layers::Mask("Switch")));
    EXPECT_EQ(hit.object, dome);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    ASSERT_TRUE(physics().Raycast(Vec3(0, 5, -5), Vec3(0, 0, 1), hit, 100, Layers::Mask("Enemy")));
    EXPECT_EQ(hit.object, hull);
    EXPECT_EQ(hit.collider->attachedRigidbody(), ufo->GetComponent<Rigidbody>());
}

TEST_F(QueryTest, UnusableRaysAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec3 origin, direction;
        float length;
        const char* line;
    };
    const Case cases[] = {
        {Vec3(0.f), Vec3(0, 0, 1), 0, "Physics: ray cast refused: length 0 is zero or negative"},
        {Vec3(0.f), Vec3(0, 0, 1), -3, "Physics: ray cast refused: length -3 is zero or negative"},
        {Vec3(0.f), Vec3(0.f), 10, "Physics: ray cast refused: the direction has no length"},
        {Vec3(nan, 0, 0), Vec3(0, 0, 1), 10,
         "Physics: ray cast refused: origin (nan, 0, 0), direction (0, 0, 1) or length 10 is not a number"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The log is emptied for each case so that the count below covers only this ray.
        log_.Clear();
        EXPECT_FALSE(physics().Raycast(c.origin, c.direction, hit, c.length));
        EXPECT_TRUE(physics().RaycastAll(c.origin, c.direction, c.length).empty());
        // Two lines are expected because the ray is refused twice, once by each kind of cast.
        EXPECT_EQ(log_.Count(c.line), 2) << c.line;
    }
}

// A fan must find, ray by ray, what single casts find: the same collider at the same distance,
// among shapes of every kind, a body's compound, triggers, other layers in the way and a collider
// moved since the last step.
TEST_F(QueryTest, RaycastFanFindsWhatSingleRaysFind) {
    Object* ufo = MakeObject("Ufo", Vec3(0, 3, 20), "Enemy");
    AddBody(ufo, RigidbodyConstraints::FreezeAll);
    Object* hull = engine().CreateObject("Hull", &ufo->transform());
    hull->SetLayer(Layers::NameToLayer("Enemy"));
    hull->transform().SetLocalPosition(Vec3(0, 1, 0));
    AddBox(hull, Vec3(3, 1, 3));
    Object* ball = MakeObject("Ball", Vec3(0, -4, 30), "Enemy");
    ball->AddComponent<SphereCollider>()->SetRadius(1.5f);
    MakeBox("Rock", Vec3(0, 6, 12), Vec3(4, 1, 1), "Environment");
    MakeBox("Gate", Vec3(0, 9, 40), Vec3(4, 2, 1), "Switch", true);
    Steps(1);
    // The fan is cast before the single rays in the loop below, so in the first case it is the fan
    // itself that has to notice this move.
    enemy_->transform().SetPosition(Vec3(0, -2, 14));  // moved after the step

    std::vector<Vec3> fan;
    // Seventeen unit directions in the y-z plane, from -16 to 16 degrees in steps of 2. At 12
    // degrees, for example, a ray is at y = 3.93 when z is 18.5, which is on the front of the
    // hull, spanning y 3.5 to 4.5.
    for (int i = -8; i <= 8; ++i)
        fan.push_back(Vec3(0, std::sin(glm::radians(2.f * i)), std::cos(glm::radians(2.f * i))));
    fan.push_back(Vec3(1, 0, 1));  // off to the side: meets nothing
    struct Case {
        const char* name;
        unsigned mask;
        TriggerQuery triggers;
        float length;
    };
    const Case cases[] = {
        {"enemies and switches, triggers ignored", Layers::Mask("Enemy", "Switch"), TriggerQuery::Ignore,
         100},
        {"enemies and switches, triggers seen", Layers::Mask("Enemy", "Switch"), TriggerQuery::Collide, 100},
        {"everything", Layers::kAll, TriggerQuery::Collide, 100},
        {"short rays", Layers::kAll, TriggerQuery::Collide, 15},
    };
    // One slot per direction, in the same order, reused by each case so that hits left from the
    // case before would show up as mismatches.
    std::vector<RaycastHit> hits(fan.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int expectedHits = 0;
        const int found = physics().RaycastFan(Vec3(0.f), fan, hits, c.length, c.mask, c.triggers);
        for (size_t i = 0; i < fan.size(); ++i) {
            SCOPED_TRACE(i);
            RaycastHit single;
            const bool hit = physics().Raycast(Vec3(0.f), fan[i], single, c.length, c.mask, c.triggers);
            expectedHits += hit;
            // A null collider is how the fan marks a ray that met nothing. This is an assert
            // because the comparisons below need a hit on both sides.
            ASSERT_EQ(hits[i].collider != nullptr, hit);
            if (!hit) continue;
            EXPECT_EQ(hits[i].object, single.object);
            EXPECT_EQ(hits[i].collider, single.collider);
            EXPECT_NEAR(hits[i].distance, single.distance, 1e-4f);
            EXPECT_NEAR(glm::distance(hits[i].point, single.point), 0.f, 1e-4f);
            EXPECT_NEAR(glm::distance(hits[i].normal, single.normal), 0.f, 1e-4f);
        }
        EXPECT_EQ(found, expectedHits);
        // Without this a case would also pass if the fan and the single casts both found nothing.
        EXPECT_GT(found, 0);
    }
    EXPECT_EQ(physics().RaycastFan(Vec3(0.f), fan, hits, 100, Layers::Mask("Pickup")), 0)
        << "nothing of the layer";
    // The buffer still holds hits from the cases above; they must be wiped even when no ray meets
    // anything, or a caller would read them as new.
    EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](const RaycastHit& h) { return !h.collider; }))
        << "the last fan's hits are cleared";
}

TEST_F(QueryTest, RaycastFanRefusesBadRaysOnceAndCastsTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Counts refusals whatever their reason, so a second line with different wording would be
    // noticed too.
    const auto refusals = [&] {
        return std::count_if(log_.Lines().begin(), log_.Lines().end(), [](const LogLine& l) {
            return l.text.find("ray cast refused") != std::string::npos;
        });
    };
    std::vector<RaycastHit> hits(2);
    const Vec3 ahead[] = {Vec3(0, 0, 1), Vec3(0, 0, 1)};
    EXPECT_EQ(physics().RaycastFan(Vec3(nan, 0, 0), ahead, hits, 100), 0);
    EXPECT_EQ(refusals(), 1) << "one line for a fan from nowhere";
    log_.Clear();
    // Origin and length are shared by the whole fan, so a bad length also gives one line for two
    // rays, not one per ray.
    EXPECT_EQ(physics().RaycastFan(Vec3(0.f), ahead, hits, -1), 0);
    EXPECT_EQ(refusals(), 1);
    log_.Clear();
    // A bad direction spoils only its own ray: slot 0 stays empty, slot 1 still gets the wall, and
    // the result counts just the one hit.
    const Vec3 mixed[] = {Vec3(0.f), Vec3(0, 0, 1)};
    EXPECT_EQ(physics().RaycastFan(Vec3(0.f), mixed, hits, 100), 1);
    EXPECT_EQ(hits[0].collider, nullptr);
    EXPECT_EQ(hits[1].object, wall_);
    EXPECT_TRUE(log_.Contains("Physics: ray cast refused: the direction has no length"));
    // An empty fan is allowed, even with a buffer larger than it needs.
    EXPECT_EQ(physics().RaycastFan(Vec3(0.f), std::span<const Vec3>(), hits, 100), 0);
    log_.Clear();
    const Vec3 three[] = {Vec3(0, 0, 1), Vec3(0, 0, 1), Vec3(0, 0, 1)};
    // With too little room the whole fan is turned down and 0 comes back, although the first two
    // rays would have fitted and met the wall.
    EXPECT_EQ(physics().RaycastFan(Vec3(0.f), three, hits, 100), 0);
    EXPECT_TRUE(log_.Contains("Physics: ray fan refused: 3 directions but room for 2 hits"));
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnceByLayer) {
    // A target with two colliders is listed once per collider (the highlighter relies on it).
    Object* turret = MakeObject("Turret", Vec3(0, 0, 9), "Enemy");
    AddBox(turret, Vec3(1.f));
    turret->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // Gives a count, not a yes or no, so that a collider listed twice would be caught.
    auto contains = [](const std::vector<Collider*>& v, Object* o) {
        return std::count_if(v.begin(), v.end(), [&](Collider* c) { return &c->object() == o; });
    };
    // The sphere covers z from 5.6 to 10.4. It reaches the enemy's face at 9.5 and misses the
    // wall, whose far face at 5.5 is 2.5 from the centre, by 0.1.
    std::vector<Collider*> found = physics().OverlapSphere(Vec3(0, 0, 8), 2.4f);
    EXPECT_EQ(contains(found, enemy_), 1);
    EXPECT_EQ(contains(found, turret), 2);
    EXPECT_EQ(contains(found, wall_), 0);
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 8), 2.4f, Layers::Mask("Switch")).size(), 0u);
    // Radius 20 takes in wall, enemy, zone and the turret's two colliders, five in total; ignoring
    // triggers drops the zone and leaves four.
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 8), 20).size(), 5u);
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 8), 20, Layers::kAll, TriggerQuery::Ignore).size(), 4u);
    EXPECT_TRUE(physics().OverlapSphere(Vec3(0, 0, 8), -1).empty());
    EXPECT_TRUE(log_.ContainsSubstring("overlap sphere refused"));
}

TEST_F(QueryTest, BoundsFollowRotationScaleAndCentre) {
    Object* o = MakeObject("Chunk", Vec3(1, 2, 3));
    BoxCollider* box = AddBox(o, Vec3(2, 2, 10));
    // The centre is an offset in the object's space: 3 + 5 = 8 in z, and half of 10 to either side
    // gives 3 to 13.
    box->SetCenter(Vec3(0, 0, 5));
    Aabb b = box->bounds();
    EXPECT_NEAR(b.min.z, 3.f, 1e-4f);
    EXPECT_NEAR(b.max.z, 13.f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 10.f, 1e-4f) << "a chunk's length is its collider's z extent";
    o->transform().SetLocalScale(Vec3(2.f));
    EXPECT_NEAR(box->bounds().Size().z, 20.f, 1e-3f);
    // The scale goes back to 1 so that the next sizes show the rotation alone: a quarter turn
    // about y swaps the extents of 2 and 10 between x and z.
    o->transform().SetLocalScale(Vec3(1.f));
    o->transform().SetEulerAngles(Vec3(0, 90, 0));
    b = box->bounds();
    EXPECT_NEAR(b.Size().x, 10.f, 1e-3f);
    EXPECT_NEAR(b.Size().z, 2.f, 1e-3f);
    auto* capsule = MakeObject("Capsule", Vec3(0.f))->AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along z. Its default size is 2 from end to end and 1 across.
    capsule->SetDirection(2);
    EXPECT_NEAR(capsule->bounds().Size().z, 2.f, 1e-4f);
    EXPECT_NEAR(capsule->bounds().Size().x, 1.f, 1e-4f);
}

TEST_F(QueryTest, NegativeDimensionsAreLoggedAndTakenAsTheirSize) {
    BoxCollider* box = AddBox(MakeObject("Odd", Vec3(0, 10, 0)), Vec3(-2, 1, 1));
    EXPECT_TRUE(log_.Contains("Collider on \"Odd\": negative size x -2; using 2"));
    EXPECT_EQ(box->size(), Vec3(2, 1, 1));
    auto* sphere = MakeObject("Ball", Vec3(0, 20, 0))->AddComponent<SphereCollider>();
    sphere->SetRadius(-1);
    EXPECT_TRUE(log_.Contains("Collider on \"Ball\": negative radius -1; using 1"));
    RaycastHit hit;
    // The shape in the world must use the corrected radius as well: from z = -5 the ray meets a
    // sphere of radius 1 after 4.
    ASSERT_TRUE(physics().Raycast(Vec3(0, 20, -5), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
}

TEST_F(QueryTest, ANanPositionKeepsTheColliderWhereItWasWithALogLine) {
    // Syncs the good position, z = 5, first, so there is a known place for the collider to stay at
    // once the transform turns bad.
    physics().SyncTransforms();
    wall_->transform().SetPosition(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    physics().SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object, wall_);
    EXPECT_TRUE(
        log_.Contains("Physics: \"Wall\" has a position or rotation that is not a number; its collider stays "
                      "where it was"));
    // The transform is still NaN during these steps, yet the count stays at 1: the line is logged
    // once, not again on each frame.
    Steps(2);
    EXPECT_EQ(log_.Count("Physics: \"Wall\" has a position or rotation that is not a number; its collider "
                         "stays where it was"),
              1);
}

}  // namespace
}  // namespace brisal::testing
