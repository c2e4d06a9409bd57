// A body parked with its colliders, as the object pool parks an instance: the whole tree goes
// inactive, may be moved, and comes back elsewhere. While parked it meets nothing and answers no
// query; back in play it stands where its transform is, with the colliders it had, less any
// disabled or destroyed meanwhile.

#include <functional>

#include "PhysicsFixture.h"

namespace brisal::testing {
namespace {

// A bullet: a kinematic body with a trigger sphere, and a solid hull on a child.
struct Bullet {
    Object* root = nullptr;
    Rigidbody* body = nullptr;
    Object* hull = nullptr;
    BoxCollider* hullBox = nullptr;
};

class ParkingTest : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        zone_ = MakeBox("Zone", Vec3(20, 0, 0), Vec3(4.f), "Trigger", true);
        zoneLog_ = zone_->AddComponent<EventLog>();
    }
    Bullet MakeBullet(const Vec3& at) {
        Bullet b;
        b.root = MakeObject("Bullet", at, "Enemy");
        b.body = AddBody(b.root, RigidbodyConstraints::FreezeAll);
        b.body->SetKinematic(true);
        auto* sphere = b.root->AddComponent<SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetTrigger(true);
        b.hull = engine().CreateObject("Hull", &b.root->transform());
        b.hull->SetLayer(Layers::NameToLayer("Enemy"));
        b.hullBox = AddBox(b.hull, Vec3(1.f));
        return b;
    }
    // The first solid collider on a ray along +z through (x, y).
    Object* SolidOnRay(float x, float y = 0) {
        RaycastHit hit;
        return physics().Raycast(Vec3(x, y, -10), Vec3(0, 0, 1), hit, 100, Layers::kAll, TriggerQuery::Ignore)
                   ? hit.object
                   : nullptr;
    }
    int OverlapsAt(float x) { return static_cast<int>(physics().OverlapSphere(Vec3(x, 0, 0), 0.1f).size()); }

    Object* zone_ = nullptr;
    EventLog* zoneLog_ = nullptr;
};

TEST_F(ParkingTest, AParkedBodyMeetsNothingAndComesBackWhereItIsPlaced) {
    const Bullet b = MakeBullet(Vec3(0.f));
    Steps(1);
    ASSERT_EQ(SolidOnRay(0), b.hull);
    b.root->SetActive(false);
    b.root->transform().SetPosition(Vec3(20, 0, 0));  // parked inside the zone
    Steps(2);
    EXPECT_EQ(SolidOnRay(0), nullptr);
    EXPECT_EQ(SolidOnRay(20), nullptr);
    EXPECT_EQ(OverlapsAt(20), 1) << "only the zone itself";
    EXPECT_TRUE(zoneLog_->lines.empty());

    b.root->SetActive(true);
    EXPECT_EQ(SolidOnRay(20), b.hull) << "a query straight after coming back sees it in its new place";
    EXPECT_EQ(SolidOnRay(0), nullptr);
    EXPECT_EQ(OverlapsAt(20), 3);  // zone, sphere and hull
    Steps(1);
    EXPECT_EQ(zoneLog_->lines, std::vector<std::string>{"enter Hull"});
    EXPECT_EQ(b.hullBox->attachedRigidbody(), b.body);
    // Parked again while touching: the zone hears it leave.
    b.root->SetActive(false);
    EXPECT_EQ(zoneLog_->lines, (std::vector<std::string>{"enter Hull", "exit Hull"}));
}

TEST_F(ParkingTest, WhatChangesWhileParkedHoldsWhenItComesBack) {
    struct Case {
        const char* name;
        std::function<void(Engine&, const Bullet&)> whileParked;
        bool hullAnswers;  // the hull is still hit by rays at the new place
        bool hullOnBody;   // as part of the body
    };
    const Case cases[] = {
        {"nothing", [](Engine&, const Bullet&) {}, true, true},
        {"hull disabled", [](Engine&, const Bullet& b) { b.hullBox->SetEnabled(false); }, false, false},
        {"hull's object deactivated", [](Engine&, const Bullet& b) { b.hull->SetActive(false); }, false,
         false},
        {"hull destroyed",
         [](Engine& e, const Bullet& b) {
             e.Destroy(b.hullBox);
             e.ProcessDestroys();
         },
         false, false},
        {"body disabled", [](Engine&, const Bullet& b) { b.body->SetEnabled(false); }, true, false},
    };
    float lane = 0;  // each case flies its own lane, away from the others
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lane += 10;
        const Bullet b = MakeBullet(Vec3(0, lane, 0));
        Steps(1);
        b.root->SetActive(false);
        Steps(1);
        c.whileParked(engine(), b);
        b.root->transform().SetPosition(Vec3(5, lane, 0));
        b.root->SetActive(true);
        EXPECT_EQ(SolidOnRay(5, lane) == b.hull, c.hullAnswers);
        EXPECT_EQ(SolidOnRay(0, lane), nullptr);
        Steps(2);
        EXPECT_EQ(SolidOnRay(5, lane) == b.hull, c.hullAnswers);
        if (c.hullAnswers) {
            EXPECT_EQ(b.hullBox->attachedRigidbody() == b.body, c.hullOnBody);
        }
        // Moved on, riding the body or standing alone, it is found where it went.
        b.root->transform().SetPosition(Vec3(-5, lane, 0));
        Steps(1);
        EXPECT_EQ(SolidOnRay(-5, lane) == b.hull, c.hullAnswers);
        EXPECT_EQ(SolidOnRay(5, lane), nullptr);
    }
}

// The body alone switched off, its colliders left on: they stand alone where they are, and join
// it again when it is switched back on.
TEST_F(ParkingTest, ABodyDisabledAloneLeavesItsCollidersStandingAndTakesThemBack) {
    const Bullet b = MakeBullet(Vec3(0.f));
    Steps(1);
    b.body->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(SolidOnRay(0), b.hull);
    EXPECT_EQ(b.hullBox->attachedRigidbody(), nullptr);
    b.body->SetEnabled(true);
    b.root->transform().SetPosition(Vec3(3, 0, 0));
    Steps(1);
    EXPECT_EQ(SolidOnRay(3), b.hull);
    EXPECT_EQ(SolidOnRay(0), nullptr);
    EXPECT_EQ(b.hullBox->attachedRigidbody(), b.body);
}

}  // namespace
}  // namespace brisal::testing
