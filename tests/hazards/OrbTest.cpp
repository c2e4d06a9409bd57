// Orbs: when they start and stop chasing the ship (range, the wider range while chasing, giving
// up past activeRange), the chase at their own height, and the lightning once a second inside
// their zone however many of the ship's colliders are in it.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "HazardsFixture.h"
#include "hazards/Orb.h"
#include "hazards/ZappersBeamScript.h"

namespace brisal {
namespace {

using testing::HazardsTest;

// Steps the engine by hand around a single orb and checks its chase state, its place, its log
// lines and the ship's shield. MakeOrb builds the orb with a lightning child, and each test then
// takes one step before it relies on the orb's start place or its zone. The chase tests move a
// bare tagged marker about, since just the ship's place matters there. The zone tests need a real
// Player whose shield can drop, and they report colliders entering and leaving by calling the
// orb's trigger methods themselves.
class OrbTest : public HazardsTest {
protected:
    // The beam sits on a child object and is not handed to the orb, which has to find it by
    // itself: the chase test expects lightningFX to be set after the first steps.
    Orb* MakeOrb(Vec3 at = Vec3(0, 4, 40)) {
        Orb* orb = MakeHazard<Orb>("Orb", at);
        Object* fx = engine().CreateObject("Lightning", &orb->transform());
        ZappersBeamScript* beam = fx->AddComponent<ZappersBeamScript>();
        beam->beamLineRendererTemplate = {TemplateRef("Test/BeamLine")};
        beam->beamStartTemplate = {TemplateRef("Test/BeamFlare")};
        beam->beamEndTemplate = {TemplateRef("Test/BeamFlare")};
        return orb;
    }
};

// One step of the chase decision: the state before it, where ship and orb stand, and the state and
// log line expected after it.
struct ChaseCase {
    const char* name;
    bool chasingBefore;
    Vec3 shipOffset;   // from the orb
    float orbAdvance;  // how far the orb has drifted along z from its start
    bool chasingAfter;
    const char* logLine;  // null when nothing changes
};

class OrbChaseTable : public OrbTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(OrbChaseTable, StartsWithinSixKeepsWithinEightGivesUpTwentyPastItsStart) {
    const ChaseCase& c = GetParam();
    Orb* orb = MakeOrb();
    Object* ship = MakeMarker(Vec3(0, 4, 0));
    // The ship is 40 units off here, so this step records startPos without starting a chase.
    Steps(1);
    ASSERT_FALSE(orb->isChasing);
    if (c.chasingBefore) orb->startPlayerChase();
    // The orb moves first because the ship's offset counts from its new place. With an advance of
    // 18 and an offset of 2, the orb stands at z 58 and the ship at 60, 20 past the start at 40.
    orb->transform().SetPosition(orb->startPos + Vec3(0, 0, c.orbAdvance));
    ship->transform().SetPosition(orb->transform().position() + c.shipOffset);
    // Drops whatever the set-up logged, so the checks below see the lines of one step.
    log_.Clear();
    Steps(1);
    EXPECT_EQ(orb->isChasing, c.chasingAfter);
    if (c.logLine)
        EXPECT_TRUE(log_.Contains(c.logLine)) << c.logLine;
    else
        EXPECT_FALSE(log_.ContainsSubstring("Orb "));
}

// The distances leave room for the 0.2 units a chasing orb covers in a step: 8.3 is still beyond 8
// after it. In the height case the ship is 4 away on the ground but about 6.1 in space, so no
// chase starts.
INSTANTIATE_TEST_SUITE_P(
    Ranges, OrbChaseTable,
    ::testing::Values(ChaseCase{"StartsJustInsideSix", false, Vec3(5.9f, 0, 0), 0, true,
                                "Orb is now chasing player. CanChase: True Give Up: False"},
                      ChaseCase{"IgnoresJustOutsideSix", false, Vec3(6.5f, 0, 0), 0, false, nullptr},
                      ChaseCase{"KeepsChasingWithinEight", true, Vec3(7.8f, 0, 0), 0, true, nullptr},
                      ChaseCase{"StopsBeyondEight", true, Vec3(8.3f, 0, 0), 0, false,
                                "Orb stopped chasing player. CanChase: False Give Up: False"},
                      ChaseCase{"HeightCountsInTheRange", false, Vec3(4, 4.6f, 0), 0, false, nullptr},
                      ChaseCase{"GivesUpTwentyPastItsStartHoweverClose", true, Vec3(0, 0, 2), 18, false,
                                "Orb stopped chasing player. CanChase: True Give Up: True"},
                      ChaseCase{"NeverStartsOncePassed", false, Vec3(0, 0, 1), 19.5f, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbTest, ChasesAcrossTheGroundAtItsOwnHeightWithTheBeamShown) {
    Orb* orb = MakeOrb(Vec3(0, 4, 40));
    // About 5.8 from the orb, so the chase starts in the first step. The next place is about 6.4
    // away, which is kept only because the orb is already chasing.
    Object* ship = MakeMarker(Vec3(0, 1, 35));
    Steps(1);
    ship->transform().SetPosition(Vec3(4, 1, 36));
    Steps(1);
    ASSERT_TRUE(orb->isChasing);
    ASSERT_NE(orb->lightningFX.Get(), nullptr);
    EXPECT_TRUE(orb->lightningFX->HasBeam());
    const Vec3 before = orb->transform().position();
    Steps(10);
    const Vec3 after = orb->transform().position();
    EXPECT_FLOAT_EQ(after.y, 4);
    // baseSpeed 10 for 10 frames of 0.02 s: 2 units towards the ship, measured in the ground plane.
    EXPECT_NEAR(glm::distance(Vec2(after.x, after.z), Vec2(before.x, before.z)), 2.f, 0.05f);
    EXPECT_LT(glm::distance(Vec2(after.x, after.z), Vec2(4, 36)),
              glm::distance(Vec2(before.x, before.z), Vec2(4, 36)));

    ship->transform().SetPosition(Vec3(-20, 1, 36));
    Steps(1);
    EXPECT_FALSE(orb->isChasing);
    EXPECT_FALSE(orb->lightningFX->HasBeam());
}

struct ZoneCase {
    const char* name;
    int shipColliders;  // colliders tagged "Player" that enter the zone together
    float seconds;      // spent inside
    int hits;
};

class OrbZoneTable : public OrbTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(OrbZoneTable, LightningStrikesOnceASecondInsideTheZone) {
    const ZoneCase& c = GetParam();
    Player* p = MakeFlyingShip();
    p->setIndestructable(false);
    // Enough shield to outlast the strikes, which take 10 each.
    p->shield = 1000;
    Orb* orb = MakeOrb();
    Steps(1);
    std::vector<Collider*> colliders;
    for (int i = 0; i < c.shipColliders; ++i) {
        Object* part = engine().CreateObject("ShipPart", &p->transform());
        part->SetTag("Player");
        colliders.push_back(part->AddComponent<BoxCollider>());
    }
    for (Collider* col : colliders) orb->OnTriggerEnter(*col);
    Seconds(c.seconds);
    // Two colliders for 2.5 s leave 980, from strikes at 1 s and 2 s; a timer per collider would
    // leave 960.
    EXPECT_FLOAT_EQ(p->shield, 1000 - 10.f * c.hits);
    for (Collider* col : colliders) orb->OnTriggerExit(*col);
    Seconds(3);
    EXPECT_FLOAT_EQ(p->shield, 1000 - 10.f * c.hits) << "no lightning after leaving";
}

INSTANTIATE_TEST_SUITE_P(Zone, OrbZoneTable,
                         ::testing::Values(ZoneCase{"UnderASecondNoHit", 1, 0.9f, 0},
                                           ZoneCase{"TwoAndAHalfSecondsTwoHits", 1, 2.5f, 2},
                                           ZoneCase{"TwoShipCollidersStillOneHitASecond", 2, 2.5f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbTest, LightningGoesOnWhileAnyShipColliderStaysInside) {
    Player* p = MakeFlyingShip();
    p->shield = 1000;
    Orb* orb = MakeOrb();
    Steps(1);
    Object* body = engine().CreateObject("Body", &p->transform());
    body->SetTag("Player");
    Object* hull = engine().CreateObject("Hull", &p->transform());
    hull->SetTag("Player");
    Collider* a = body->AddComponent<BoxCollider>();
    Collider* b = hull->AddComponent<BoxCollider>();
    orb->OnTriggerEnter(*a);
    orb->OnTriggerEnter(*b);
    Seconds(0.5f);
    // One collider leaving must neither stop nor restart the timer: 0.5 s and 0.7 s add up to one
    // strike at 1 s, while a restart here would give none.
    orb->OnTriggerExit(*a);
    EXPECT_TRUE(orb->DamageRunning());
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(p->shield, 990);
    orb->OnTriggerExit(*b);
    EXPECT_FALSE(orb->DamageRunning());
}

}  // namespace
}  // namespace brisal
