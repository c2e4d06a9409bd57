// Ray casts (first hit and all hits) and overlap spheres filtered by layer, bounds, and the
// refusal of rays that cannot be cast.

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace brisal::testing {
namespace {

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

TEST_F(QueryTest, RaycastFindsTheNearestColliderOfTheMaskedLayers) {
    struct Case {
        const char* name;
        unsigned mask;
        float length;
        TriggerQuery triggers;
        Object* expected;
        float distance;
    };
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
        if (!found) continue;
        EXPECT_EQ(hit.object, c.expected);
        EXPECT_EQ(hit.collider, c.expected->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits = physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 2), 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, wall_);
    EXPECT_EQ(hits[1].object, enemy_);
    EXPECT_EQ(hits[2].object, zone_);
    EXPECT_EQ(physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 1), 100, Layers::Mask("Enemy", "Switch")).size(), 2u);
    EXPECT_EQ(physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 1), 100, Layers::kAll, TriggerQuery::Ignore).size(), 2u);
    // The same buffer is reused.
    EXPECT_EQ(physics().RaycastAll(Vec3(0.f), Vec3(0, 0, 1), hits, 6), 1);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(QueryTest, RaysSeeMovedDisabledAndCompoundColliders) {
    RaycastHit hit;
    wall_->transform().SetPosition(Vec3(0, 0, 3));
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f) << "a moved static collider is found where it now stands";
    wall_->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object, enemy_);
    // A body with colliders on two children of different layers: each child answers for itself.
    Object* ufo = MakeObject("Ufo", Vec3(0, 5, 0), "Enemy");
    AddBody(ufo, RigidbodyConstraints::FreezeAll);
    Object* dome = engine().CreateObject("Dome", &ufo->transform());
    dome->transform().SetLocalPosition(Vec3(0, 0, 2));
    dome->SetLayer(Layers::NameToLayer("Switch"));
    AddBox(dome, Vec3(1.f));
    Object* hull = engine().CreateObject("Hull", &ufo->transform());
    hull->SetLayer(Layers::NameToLayer("Enemy"));
    AddBox(hull, Vec3(1.f));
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
        log_.Clear();
        EXPECT_FALSE(physics().Raycast(c.origin, c.direction, hit, c.length));
        EXPECT_TRUE(physics().RaycastAll(c.origin, c.direction, c.length).empty());
        EXPECT_EQ(log_.Count(c.line), 2) << c.line;
    }
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnceByLayer) {
    // A target with two colliders is listed once per collider (the highlighter relies on it).
    Object* turret = MakeObject("Turret", Vec3(0, 0, 9), "Enemy");
    AddBox(turret, Vec3(1.f));
    turret->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto contains = [](const std::vector<Collider*>& v, Object* o) {
        return std::count_if(v.begin(), v.end(), [&](Collider* c) { return &c->object() == o; });
    };
    std::vector<Collider*> found = physics().OverlapSphere(Vec3(0, 0, 8), 2.4f);
    EXPECT_EQ(contains(found, enemy_), 1);
    EXPECT_EQ(contains(found, turret), 2);
    EXPECT_EQ(contains(found, wall_), 0);
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 8), 2.4f, Layers::Mask("Switch")).size(), 0u);
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 8), 20).size(), 5u);
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 8), 20, Layers::kAll, TriggerQuery::Ignore).size(), 4u);
    EXPECT_TRUE(physics().OverlapSphere(Vec3(0, 0, 8), -1).empty());
    EXPECT_TRUE(log_.ContainsSubstring("overlap sphere refused"));
}

TEST_F(QueryTest, BoundsFollowRotationScaleAndCentre) {
    Object* o = MakeObject("Chunk", Vec3(1, 2, 3));
    BoxCollider* box = AddBox(o, Vec3(2, 2, 10));
    box->SetCenter(Vec3(0, 0, 5));
    Aabb b = box->bounds();
    EXPECT_NEAR(b.min.z, 3.f, 1e-4f);
    EXPECT_NEAR(b.max.z, 13.f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 10.f, 1e-4f) << "a chunk's length is its collider's z extent";
    o->transform().SetLocalScale(Vec3(2.f));
    EXPECT_NEAR(box->bounds().Size().z, 20.f, 1e-3f);
    o->transform().SetLocalScale(Vec3(1.f));
    o->transform().SetEulerAngles(Vec3(0, 90, 0));
    b = box->bounds();
    EXPECT_NEAR(b.Size().x, 10.f, 1e-3f);
    EXPECT_NEAR(b.Size().z, 2.f, 1e-3f);
    auto* capsule = MakeObject("Capsule", Vec3(0.f))->AddComponent<CapsuleCollider>();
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
    ASSERT_TRUE(physics().Raycast(Vec3(0, 20, -5), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
}

TEST_F(QueryTest, ANanPositionKeepsTheColliderWhereItWasWithALogLine) {
    physics().SyncTransforms();
    wall_->transform().SetPosition(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    physics().SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object, wall_);
    EXPECT_TRUE(log_.Contains(
        "Physics: \"Wall\" has a position or rotation that is not a number; its collider stays where it was"));
    Steps(2);
    EXPECT_EQ(log_.Count(
                  "Physics: \"Wall\" has a position or rotation that is not a number; its collider stays where it was"),
              1);
}

}  // namespace
}  // namespace brisal::testing
