// Trigger enter and exit, tracked pair by pair from step to step, also when one side is
// disabled, deactivated or destroyed while the two overlap.

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace brisal::testing {
namespace {

// Each test starts with a trigger zone at the origin and a ship at z = -5, out of each other's
// reach, both carrying an EventLog. Only the ship is given a body through AddBody, which the tests
// on static colliders rely on.
class TriggerTest : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        zone_ = MakeBox("Zone", Vec3(0.f), Vec3(2.f), "Trigger", true);
        zoneLog_ = zone_->AddComponent<EventLog>();
        ship_ = MakeObject("Ship", Vec3(0, 0, -5), "Player");
        // With every axis frozen the simulation cannot push or drop the ship, so it stays where a
        // test puts it.
        AddBody(ship_, RigidbodyConstraints::FreezeAll);
        ship_->AddComponent<SphereCollider>()->SetRadius(0.5f);
        shipLog_ = ship_->AddComponent<EventLog>();
        // One step while the two are apart, so that the overlap a test makes later is new and
        // counts as an enter.
        Steps(1);
    }
    void MoveShipInside() {
        ship_->transform().SetPosition(Vec3(0.f));
        Steps(1);
    }
    using Lines = std::vector<std::string>;
    Object* zone_ = nullptr;
    Object* ship_ = nullptr;
    EventLog* zoneLog_ = nullptr;
    EventLog* shipLog_ = nullptr;
};

TEST_F(TriggerTest, EnterOnceWhileInsideAndExitOnLeaving) {
    MoveShipInside();
    // Five more steps of unbroken overlap must add no line: enter comes once per pair, not once
    // per step.
    Steps(5);
    EXPECT_EQ(shipLog_->lines, Lines{"enter Zone"});
    EXPECT_EQ(zoneLog_->lines, Lines{"enter Ship"});
    ship_->transform().SetPosition(Vec3(0, 0, 5));
    Steps(2);
    EXPECT_EQ(shipLog_->lines, (Lines{"enter Zone", "exit Zone"}));
    EXPECT_EQ(zoneLog_->lines, (Lines{"enter Ship", "exit Ship"}));
}

TEST_F(TriggerTest, LosingOneSideWhileInsideRaisesExitOnTheOther) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> lose;
        std::function<void(TriggerTest&)> restore;
        bool zoneHears;  // else the ship hears it
    };
    const Case cases[] = {
        {"collider disabled", [](TriggerTest& t) { t.zone_->GetComponent<Collider>()->SetEnabled(false); },
         [](TriggerTest& t) { t.zone_->GetComponent<Collider>()->SetEnabled(true); }, false},
        {"object deactivated", [](TriggerTest& t) { t.zone_->SetActive(false); },
         [](TriggerTest& t) { t.zone_->SetActive(true); }, false},
        {"body's object deactivated", [](TriggerTest& t) { t.ship_->SetActive(false); },
         [](TriggerTest& t) { t.ship_->SetActive(true); }, true},
    };
    // The cases share one fixture, so each has to leave the zone switched on and the ship outside
    // for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveShipInside();
        // Dropping the enter lines lets the counts below start from zero: 1 is the exit, 2 is the
        // exit plus the new enter.
        shipLog_->lines.clear();
        zoneLog_->lines.clear();
        c.lose(*this);
        // The side that is still there hears it at once; a deactivated object hears nothing.
        const Lines& survivor = c.zoneHears ? zoneLog_->lines : shipLog_->lines;
        EXPECT_EQ(survivor.size(), 1u);
        if (!survivor.empty()) {
            EXPECT_TRUE(survivor[0].starts_with("exit "));
        }
        Steps(2);
        EXPECT_EQ(survivor.size(), 1u);
        c.restore(*this);
        Steps(1);
        EXPECT_EQ(survivor.size(), 2u) << "entering again after coming back";
        ship_->transform().SetPosition(Vec3(0, 0, -5));
        Steps(1);
    }
}

TEST_F(TriggerTest, DestroyingTheBodyInsideRaisesExitAtTheEndOfTheFrame) {
    MoveShipInside();
    Destroy(ship_);
    // Destruction is deferred: right after the call the zone has heard nothing new, and the exit
    // arrives with the next step.
    EXPECT_EQ(zoneLog_->lines, Lines{"enter Ship"});
    Steps(1);
    EXPECT_EQ(zoneLog_->lines, (Lines{"enter Ship", "exit Ship"}));
    Steps(2);
    EXPECT_EQ(zoneLog_->lines.size(), 2u);
}

TEST_F(TriggerTest, ATriggerOnAChildOfTheBodyReportsToTheChildAndTheBody) {
    // The ship's outer trigger: a child of the body, meeting static obstacles.
    Object* outer = engine().CreateObject("Outer", &ship_->transform());
    outer->SetLayer(Layers::NameToLayer("PlayerOuter"));
    AddBox(outer, Vec3(3.f), true);
    auto* outerLog = outer->AddComponent<EventLog>();
    Object* rock = MakeBox("Rock", Vec3(0, 0, -3), Vec3(1.f), "Environment");
    Steps(1);
    EXPECT_EQ(outerLog->lines, Lines{"enter Rock"});
    // The ship's own sphere reaches to z = -4.5 and misses the rock, so this line must have come
    // up from the child's trigger.
    EXPECT_EQ(shipLog_->lines, Lines{"enter Rock"});
    // Its own body is never a trigger partner.
    EXPECT_EQ(std::count(outerLog->lines.begin(), outerLog->lines.end(), "enter Ship"), 0);
    (void)rock;
}

TEST_F(TriggerTest, TwoStaticCollidersNeverMeet) {
    Object* rock = MakeBox("Rock", Vec3(0.f), Vec3(1.f), "Environment");
    auto* rockLog = rock->AddComponent<EventLog>();
    Steps(3);
    // The rock sits in the middle of the zone, yet with no body on either side the overlap is not
    // reported.
    EXPECT_TRUE(rockLog->lines.empty());
    EXPECT_TRUE(zoneLog_->lines.empty());
}

TEST_F(TriggerTest, AMovedStaticTriggerFollowsItsTransform) {
    zone_->transform().SetPosition(Vec3(0, 0, -5));
    // No body carries the zone, so the step has to pick up the changed transform by itself.
    Steps(1);
    EXPECT_EQ(shipLog_->lines, Lines{"enter Zone"});
}

}  // namespace
}  // namespace brisal::testing
