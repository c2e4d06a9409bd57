// Silos: one missile per launcher, sent up once the "Open" animation has played; the missile
// climbs for a second to a point halfway to the ship, 5 up, then dives for 0.8 s at the ship's
// place at the start of the dive, 2 lower, and bursts where the dive ends.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "HazardsFixture.h"
#include "hazards/SiloLauncher.h"
#include "hazards/SiloMissile.h"

namespace brisal {
namespace {

using testing::HazardsTest;

class SiloTest : public HazardsTest {};

int MissilesUnder(const Object& bullets) {
    int n = 0;
    for (const Transform* t : bullets.transform().children())
        if (t->object().GetComponent<SiloMissile>() && !t->object().IsBeingDestroyed()) ++n;
    return n;
}

TEST_F(SiloTest, LauncherEnteredTwiceLaunchesOneMissileFromItsLaunchNode) {
    MakeMarker(Vec3(0, 2, 0));
    SiloLauncher* silo = MakeHazard<SiloLauncher>("Silo", Vec3(6, 0, 30));
    silo->siloTemplate = TemplateRef("Test/SiloMissile");
    engine().CreateObject("silolauncher", &silo->transform())->transform().SetLocalPosition(Vec3(0, 1.2f, 0));
    Object* zoneVisitor = engine().CreateObject("ShipBody");
    zoneVisitor->SetTag("Player");
    Collider* visitor = zoneVisitor->AddComponent<BoxCollider>();
    Steps(1);
    silo->OnTriggerEnter(*visitor);
    silo->OnTriggerEnter(*visitor);
    Steps(1);
    EXPECT_TRUE(silo->isOpen);
    EXPECT_EQ(log_.Count("open anim end"), 1);
    ASSERT_EQ(MissilesUnder(*bulletsHolder), 1);
    const Object& missile = bulletsHolder->transform().children().back()->object();
    EXPECT_NEAR(glm::distance(missile.transform().position(), Vec3(6, 1.2f, 30)), 0, 1e-4f);
    Steps(5);
    silo->OnTriggerEnter(*visitor);
    EXPECT_EQ(log_.Count("open anim end"), 1);
}

TEST_F(SiloTest, OnlyTheShipsBodyOpensTheSilo) {
    SiloLauncher* silo = MakeHazard<SiloLauncher>("Silo", Vec3(6, 0, 30));
    Object* bullet = engine().CreateObject("Bullet");
    bullet->SetTag("Player");  // even a trigger of the ship's own, striking the silo's body
    Collider* shot = bullet->AddComponent<BoxCollider>();
    shot->SetTrigger(true);
    Object* coin = engine().CreateObject("Coin");
    Collider* passing = coin->AddComponent<BoxCollider>();
    Steps(1);
    silo->OnTriggerEnter(*shot);
    silo->OnTriggerEnter(*passing);
    EXPECT_FALSE(silo->isOpen);
}

struct ClimbCase {
    const char* name;
    Vec3 missile, ship, climb;
};

class SiloClimbTable : public SiloTest, public ::testing::WithParamInterface<ClimbCase> {};

// The climb point lies between the silo and the ship wherever the world's origin is.
TEST_P(SiloClimbTable, ClimbsOneSecondThenDivesPointEightToTheShipTwoLower) {
    const ClimbCase& c = GetParam();
    EXPECT_NEAR(glm::distance(SiloMissile::ClimbPoint(c.missile, c.ship), c.climb), 0, 1e-3f);

    Object* ship = MakeMarker(c.ship);
    Object* missileObject = engine().CreateObject("SiloMissile");
    missileObject->transform().SetPosition(c.missile);
    SiloMissile* missile = missileObject->AddComponent<SiloMissile>();
    missile->explosionTemplate = TemplateRef("Test/Blast");
    Steps(1);  // starts: the climb begins
    Seconds(0.5f);
    const Vec3 halfway = missileObject->transform().position();
    EXPECT_GT(glm::distance(halfway, c.missile), 0.5f);
    EXPECT_GT(glm::distance(halfway, c.climb), 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(missileObject->transform().position(), c.climb), 0, 0.6f);
    // The ship moves on after the dive has begun: the missile does not follow.
    const Vec3 diveTarget = c.ship + Vec3(0, -2, 0);
    Steps(2);
    ship->transform().SetPosition(c.ship + Vec3(5, 0, 10));
    Seconds(0.7f);
    EXPECT_NE(engine().Find("SiloMissile"), nullptr) << "still diving 1.76 s after the start";
    Seconds(0.1f);
    EXPECT_EQ(engine().Find("SiloMissile"), nullptr) << "bursts where the dive ends";
    const Object* blast = engine().Find("Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(glm::distance(blast->transform().position(), diveTarget), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SiloClimbTable,
    ::testing::Values(ClimbCase{"NearTheOrigin", Vec3(0, 0, 30), Vec3(0, 2, 10), Vec3(0, 6, 20)},
                      ClimbCase{"FarDownTheTrack", Vec3(100, 0, 1000), Vec3(104, 2, 990), Vec3(102, 6, 995)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiloTest, MissileHitsTheShipOnceForItsDamage) {
    Player* p = MakeBodyShip();
    Object* missileObject = engine().CreateObject("SiloMissile");
    missileObject->transform().SetPosition(p->transform().position() + Vec3(0, 0, 8));
    SiloMissile* missile = missileObject->AddComponent<SiloMissile>();
    Steps(1);
    const Collision touch = ContactWith(p->object(), p->transform().position(), Vec3(0, 0, 1));
    missile->OnContact(touch);
    missile->OnContact(touch);
    EXPECT_FLOAT_EQ(p->shield, 20);
    Steps(1);
    EXPECT_EQ(engine().Find("SiloMissile"), nullptr);
}

}  // namespace
}  // namespace brisal
