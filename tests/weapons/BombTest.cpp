#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "LaunchersFixture.h"
#include "platform/engine/Random.h"
#include "ship/SlowMotion.h"
#include "weapons/WeaponHits.h"

namespace brisal {
namespace {

using testing::LaunchersTest;
using BT = BombLauncher::BOMB_TYPE;
constexpr float kG = -9.81f;

struct ArcCase {
    const char* name;
    Vec3 source, target;
    float flightTime;
    Vec3 velocity;
};

class BombArcTable : public ::testing::TestWithParam<ArcCase> {};

// The throw reaches the target after flat distance / 11 seconds; a target straight below is aimed
// at from the smallest flat distance instead of dividing by zero.
TEST_P(BombArcTable, VelocityAndFlightTime) {
    const ArcCase& c = GetParam();
    EXPECT_NEAR(BombLauncher::FlightTime(c.source, c.target, 11), c.flightTime, 1e-4f);
    const Vec3 v = BombLauncher::CalculateInitialBombVelocity(c.source, c.target, 11, kG);
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
    EXPECT_TRUE(IsFinite(v));
}

INSTANTIATE_TEST_SUITE_P(Throws, BombArcTable,
                         ::testing::Values(ArcCase{"ElevenAheadSameHeight", Vec3(0, 2, 0), Vec3(0, 2, 11),
                                                   1.f, Vec3(0, 4.905f, 11)},
                                           ArcCase{"ElevenSidewaysTwoBelow", Vec3(0, 2, 0), Vec3(11, 0, 0),
                                                   1.f, Vec3(11, 2.905f, 0)},
                                           ArcCase{"StraightBelow", Vec3(0, 3, 5), Vec3(0, 0, 5), 1.f / 11.f,
                                                   Vec3(0, -3.f * 11.f + 0.5f * 9.81f / 11.f, 11)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A thrown bomb comes down on its target and bursts there, wherever the projectiles' holder is.
TEST_F(LaunchersTest, ABombLandsOnItsTarget) {
    bulletsHolder->transform().SetPosition(Vec3(4, 5, 6));
    MakeGround();
    Enemy* target = MakeEnemy(Vec3(0, 0.5f, 11), 5000);
    const Ref<Enemy> targetRef(target), farRef(MakeEnemy(Vec3(0, 0.5f, 30), 5000));
    BombLauncher* b = MakeBombLauncher(BT::SINGLE, 3, Vec3(0, 3, 0));
    Steps(2);
    ASSERT_NE(b->LaunchBomb(&target->object()), nullptr);
    EXPECT_EQ(b->totalBullets, 2);
    EXPECT_EQ(b->BombsInFlight(), 1);
    Steps(60);
    EXPECT_EQ(b->BombsInFlight(), 0);
    EXPECT_EQ(CountNamed("BlastSingle"), 1);
    EXPECT_TRUE(Killed(targetRef));
    EXPECT_FALSE(Killed(farRef));
}

struct BlastCase {
    const char* name;
    BT type;
    float distance;  // of an enemy from where the bomb bursts
    bool killed;
};

class BlastRadiusTable : public LaunchersTest, public ::testing::WithParamInterface<BlastCase> {};

// A single blast reaches 5 units (bombRadius), a radial one 15; MAX throws but does not burst.
TEST_P(BlastRadiusTable, KillsInsideItsRadius) {
    const BlastCase& c = GetParam();
    const Ref<Enemy> enemy(MakeEnemy(Vec3(c.distance, 0.5f, 20)));
    BombLauncher* b = MakeBombLauncher(c.type);
    Steps(2);
    // The enemy's box reaches half a unit towards the centre.
    b->explode(c.type, Vec3(0.5f, 0.5f, 20));
    Steps(1);
    EXPECT_EQ(Killed(enemy), c.killed);
}

INSTANTIATE_TEST_SUITE_P(Radii, BlastRadiusTable,
                         ::testing::Values(BlastCase{"SingleInside", BT::SINGLE, 5.4f, true},
                                           BlastCase{"SingleOutside", BT::SINGLE, 6.5f, false},
                                           BlastCase{"RadialInside", BT::RADIAL, 15.4f, true},
                                           BlastCase{"RadialOutside", BT::RADIAL, 16.5f, false},
                                           BlastCase{"MaxNoBlast", BT::MAX, 1.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScatterCase {
    const char* name;
    float seconds;  // after the first blast
    int secondaries;
};

class ScatterTimingTable : public LaunchersTest, public ::testing::WithParamInterface<ScatterCase> {};

// Three follow-up blasts at 0.5, 0.75 and about 0.917 seconds, at the first blast's height.
TEST_P(ScatterTimingTable, SecondaryBlastsFollowInTime) {
    const ScatterCase& c = GetParam();
    Random::Seed(7);
    BombLauncher* b = MakeBombLauncher(BT::SCATTER);
    Steps(1);
    b->explode(BT::SCATTER, Vec3(0, 1, 20));
    EXPECT_EQ(CountNamed("BlastScatter"), 1);
    const double start = Time::time();
    while (Time::time() - start < c.seconds - 1e-6) engine().Step(0.01f);
    EXPECT_EQ(CountNamed("BlastSecondary"), c.secondaries);
    const float reach = b->bombRadius + BombLauncher::kScatterSpread;
    for (const auto& o : engine().objects()) {
        if (!o || o->name() != "BlastSecondary") continue;
        const Vec3 p = o->transform().position();
        EXPECT_FLOAT_EQ(p.y, 1.f);
        EXPECT_LE(std::fabs(p.x), reach);
        EXPECT_LE(std::fabs(p.z - 20), reach);
    }
}

INSTANTIATE_TEST_SUITE_P(Times, ScatterTimingTable,
                         ::testing::Values(ScatterCase{"BeforeTheFirst", 0.49f, 0},
                                           ScatterCase{"First", 0.52f, 1}, ScatterCase{"Second", 0.77f, 2},
                                           ScatterCase{"Third", 0.93f, 3}, ScatterCase{"NoFourth", 2.f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScatterRadii, TwiceOnceAndTwoThirdsOfTheBombRadius) {
    BombLauncher b;
    EXPECT_FLOAT_EQ(b.ScatterRadius(1), 10.f);
    EXPECT_FLOAT_EQ(b.ScatterRadius(2), 5.f);
    EXPECT_NEAR(b.ScatterRadius(3), 10.f / 3.f, 1e-5f);
}

// Two bombs in flight burst each where it lands, not both where the last one was thrown.
TEST_F(LaunchersTest, TwoBombsInFlightBurstEachWhereItLands) {
    MakeGround();
    Enemy* left = MakeEnemy(Vec3(-9, 0.5f, 10), 5000);
    Enemy* right = MakeEnemy(Vec3(9, 0.5f, 16), 5000);
    const Ref<Enemy> leftRef(left), rightRef(right);
    BombLauncher* b = MakeBombLauncher(BT::SINGLE, 5, Vec3(0, 3, 0));
    Steps(2);
    b->LaunchBomb(&left->object());
    b->LaunchBomb(&right->object());
    EXPECT_EQ(b->BombsInFlight(), 2);
    Steps(100);
    EXPECT_EQ(b->BombsInFlight(), 0);
    EXPECT_EQ(CountNamed("BlastSingle"), 2);
    EXPECT_TRUE(Killed(leftRef));
    EXPECT_TRUE(Killed(rightRef));
}

// A bomb that meets nothing still bursts when it falls below the ground line.
TEST_F(LaunchersTest, ABombThatMissesEverythingBurstsBelowGround) {
    Enemy* target = MakeEnemy(Vec3(0, -3, 8), 5000);
    target->object().GetComponent<BoxCollider>()->SetEnabled(false);
    BombLauncher* b = MakeBombLauncher(BT::SINGLE);
    Steps(2);
    b->LaunchBomb(&target->object());
    Steps(100);
    EXPECT_EQ(b->BombsInFlight(), 0);
    EXPECT_EQ(CountNamed("BlastSingle"), 1);
}

TEST_F(LaunchersTest, TheBombButtonOpensTheChoosingStateOnlyWithBombsLeft) {
    MakeEnemy(Vec3(0, 1, 10));
    BombLauncher* b = MakeBombLauncher(BT::SINGLE, 0);
    Steps(2);
    EXPECT_FALSE(b->OnBombLauncher());
    EXPECT_FALSE(b->tracking);
    b->totalBullets = 1;
    EXPECT_TRUE(b->OnBombLauncher());
    EXPECT_TRUE(b->tracking);
    EXPECT_EQ(highlighter->goHighlighted.size(), 1u);
}

// The airstrike aims 8 units ahead of the ship and drops four falling missiles 10 above that
// point, placed in the world whatever the place of the projectiles' holder.
TEST_F(LaunchersTest, AnAirstrikeDropsFourMissilesAboveThePointAhead) {
    Random::Seed(11);
    bulletsHolder->transform().SetPosition(Vec3(5, 5, 5));
    Object* ship = engine().CreateObject("Ship");
    ship->transform().SetPosition(Vec3(2, 3, 10));
    Airstrike* a = ship->AddComponent<Airstrike>();
    a->missileTemplate = TemplateRef("Test/AirMissile");
    Steps(1);
    a->totalBullets = 1;
    const Vec3 target = a->TargetPoint();
    EXPECT_EQ(target, Vec3(2, 3, 18));
    ASSERT_TRUE(a->OnAirstrike());
    EXPECT_EQ(a->totalBullets, 0);
    EXPECT_FALSE(a->OnAirstrike());
    const auto missiles = engine().FindObjectsOfType<AirstrikeMissile>();
    ASSERT_EQ(missiles.size(), 4u);
    for (const AirstrikeMissile* m : missiles) {
        const Vec3 p = m->transform().position();
        EXPECT_NEAR(p.y, target.y + Airstrike::kDropHeight, 1e-4f);
        EXPECT_LE(std::fabs(p.x - target.x), Airstrike::kSpreadX + 1e-4f);
        EXPECT_LE(std::fabs(p.z - target.z), Airstrike::kSpreadZ + 1e-4f);
        EXPECT_TRUE(m->GetComponent<Rigidbody>()->useGravity());
    }
}

// An airstrike missile's splash reaches every enemy within 5 units of where it lands, once.
TEST_F(LaunchersTest, AnAirstrikeMissileSplashesWhereItLands) {
    MakeGround();
    Enemy* near = MakeEnemy(Vec3(3, 0.5f, 10), 150);
    Enemy* away = MakeEnemy(Vec3(8, 0.5f, 10), 150);
    Object* ship = engine().CreateObject("Ship");
    ship->transform().SetPosition(Vec3(0, 2, 2));
    Airstrike* a = ship->AddComponent<Airstrike>();
    a->missileTemplate = TemplateRef("Test/AirMissile");
    a->totalMissiles = 1;
    Steps(2);
    a->launchMissiles(Vec3(0, 0, 10));
    Steps(100);
    EXPECT_FLOAT_EQ(near->health, 50);
    EXPECT_FLOAT_EQ(away->health, 150);
    EXPECT_EQ(CountNamed("AirBlast"), 1);
    EXPECT_TRUE(engine().FindObjectsOfType<AirstrikeMissile>().empty());
}

// Switches are hurt through the rule they register; a hit that destroys a generator is told
// apart, and an "Enemy" without an Enemy anywhere takes nothing.
TEST_F(LaunchersTest, BlastsReachSwitchesThroughTheirRule) {
    Object* sw = engine().CreateObject("Switch");
    sw->SetTag("Switch");
    sw->transform().SetPosition(Vec3(1, 0.5f, 20));
    sw->AddComponent<BoxCollider>()->SetSize(Vec3(1));
    Object* decoy = engine().CreateObject("Decoy");
    decoy->SetTag("Enemy");
    decoy->transform().SetPosition(Vec3(-1, 0.5f, 20));
    decoy->AddComponent<BoxCollider>()->SetSize(Vec3(1));
    int hits = 0;
    float dealt = 0;
    WeaponHits::SetSwitchRule([&](Object& target, float damage) {
        EXPECT_EQ(&target, sw);
        ++hits;
        dealt = damage;
        return SwitchHitResult{hits == 1, true, true};
    });
    BombLauncher* b = MakeBombLauncher(BT::SINGLE);
    Steps(2);
    b->damageEnemies(Vec3(0, 0.5f, 20), b->bombRadius);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(dealt, BombLauncher::kBlastDamage);
    EXPECT_FALSE(WeaponHits::Damage(*sw, 5, "missile"));  // destroyed before this hit: no generator kill
    EXPECT_FALSE(WeaponHits::Damage(*decoy, 5, "missile"));
}

}  // namespace
}  // namespace brisal
