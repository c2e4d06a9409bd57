#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "KeyEvents.h"
#include "WeaponsFixture.h"
#include "data/PlayerData.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCodes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "ship/DesktopSteering.h"
#include "weapons/FireAdjuster.h"
#include "weapons/Helper.h"

namespace brisal {
namespace {

using testing::WeaponsTest;

// Adds one for each entry that is neither null nor back in the pool. The null test must come
// first, because b.Get() is only handed to the pool check once the reference is known to hold
// something.
int LiveBullets(const Guns& g) {
    int n = 0;
    for (const auto& b : g.bullets) n += b && !GameObjectManager::IsInPool(b.Get());
    return n;
}

struct VolleyTiming {
    const char* name;
    float speedFactor;
    int intervalSteps;  // physics steps of 0.02 s that make up the slowed interval
};

// The leading :: is needed: inside brisal, plain testing means brisal::testing, which hides
// GoogleTest's own namespace.
class VolleyTimingTable : public WeaponsTest, public ::testing::WithParamInterface<VolleyTiming> {};

// A volley leaves on the first step after more than 1 / (fireRate x factor) seconds.
TEST_P(VolleyTimingTable, FirstVolleyLeavesAfterTheSlowedInterval) {
    const VolleyTiming& c = GetParam();
    MakeSlowMotion(c.speedFactor);
    Guns* g = MakeGuns();
    g->fireRate = 2;
    int step = 0;
    // The first drop from 50 marks the volley. The cap of 200 steps makes a gun that never fires
    // fail the checks below instead of looping for ever.
    while (g->totalBullets == 50 && step < 200) {
        Steps(1);
        ++step;
    }
    // The accumulator sums steps in float, so the step that completes the interval may already
    // count as past it; never an earlier one, never a later one than the next.
    EXPECT_GE(step, c.intervalSteps);
    EXPECT_LE(step, c.intervalSteps + 1);
    EXPECT_EQ(g->totalBullets, 49);
}

INSTANTIATE_TEST_SUITE_P(Factors, VolleyTimingTable,
                         ::testing::Values(VolleyTiming{"FullSpeed", 1.f, 25},
                                           VolleyTiming{"SlowMotionHalf", 0.5f, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five forward points and the back one make six bullets, yet a player's volley costs one unit
// whatever its size: 50 becomes 49.
TEST_F(WeaponsTest, FiveWayWithBackFireSpawnsSixAndCostsThePlayerOneUnit) {
    Guns* g = MakeGuns(FireFormation::FIVEWAY, true);
    g->FireVolley();
    EXPECT_EQ(LiveBullets(*g), 6);
    EXPECT_EQ(g->totalBullets, 49);
}

// An enemy gun pays per bullet instead, so the same six shots take 50 down to 44.
TEST_F(WeaponsTest, FiveWayWithBackFireCostsAnEnemyGunSixUnits) {
    MakeShip(Vec3(0, 1, 0));
    AutoFire* a = MakeEnemyGun(FireFormation::FIVEWAY);
    a->GetComponent<FireFormation>()->SetEnableBackFire(true);
    Steps(1);
    a->Fire();
    EXPECT_EQ(a->bullets.size(), 6u);
    EXPECT_EQ(a->totalBullets, 44);
}

// A refill is a fraction of capacity, rounded down: 0.5 x 45 gives 22, so 10 becomes 32. The next
// would reach 54 and stops at 45, where a further one changes nothing. Continuing sets the stock
// to 22 even from full, so it replaces the stock rather than adding to it.
TEST_F(WeaponsTest, AmmunitionRefillsStayWithinCapacity) {
    Guns* g = MakeGuns();
    g->capacity = 45;
    g->totalBullets = 10;
    g->incBullets(0.5f);
    EXPECT_EQ(g->totalBullets, 32);
    EXPECT_TRUE(log_.Contains("Adding 22/45 bullets"));
    g->incBullets(0.5f);
    g->incBullets(0.5f);
    EXPECT_EQ(g->totalBullets, 45);
    g->OnContinue();
    EXPECT_EQ(g->totalBullets, 22);
}

TEST_F(WeaponsTest, SixMissilesFireTwoToFivePointsPlusTheBackOne) {
    // The point count varies from call to call, so a fixed seed makes the 200 draws repeatable;
    // both extremes, 2 and 5, have to turn up among them.
    Random::Seed(3);
    for (bool behind : {false, true}) {
        Guns* g = MakeGuns(FireFormation::SIX_MISSILES, behind);
        int fewest = 99, most = 0;
        for (int i = 0; i < 200; ++i) {
            // The back point is taken off so that both passes are held to the same range.
            const int n = static_cast<int>(g->fireFormation->getFirePoints().size()) - (behind ? 1 : 0);
            fewest = std::min(fewest, n);
            most = std::max(most, n);
        }
        EXPECT_EQ(fewest, 2) << behind;
        EXPECT_EQ(most, 5) << behind;
    }
}

TEST_F(WeaponsTest, FormationsWithoutPointsStillCostTheVolley) {
    Guns* g = MakeGuns(FireFormation::MAX);
    g->FireVolley();
    EXPECT_EQ(LiveBullets(*g), 0);
    EXPECT_EQ(g->totalBullets, 49);
}

TEST_F(WeaponsTest, PlayerBulletBeyondRangeIsTakenBackOnTheNextStep) {
    Guns* g = MakeGuns();
    // With shooting off, the step below cannot add a new bullet, so an empty list really means
    // this one was removed.
    g->enableShooting = false;
    g->FireVolley();
    ASSERT_EQ(LiveBullets(*g), 1);
    Object* b = g->bullets[0].Get();
    // Speed 0 keeps the bullet where the test puts it, 20.5 units from the gun.
    b->GetComponent<Bullet>()->moveSpeed = 0;
    b->transform().SetPosition(g->transform().position() + Vec3(0, 0, 20.5f));
    Steps(1);
    EXPECT_TRUE(GameObjectManager::IsInPool(b));
    EXPECT_TRUE(g->bullets.empty());
}

TEST_F(WeaponsTest, EnemyBulletBeyondRangeIsMarkedSpentAndVanishesFiveSecondsLater) {
    MakeShip(Vec3(0, 1, 0));
    AutoFire* a = MakeEnemyGun(FireFormation::SINGLE);
    Steps(1);
    a->Fire();
    ASSERT_EQ(a->bullets.size(), 1u);
    Bullet* b = a->bullets[0].Get();
    b->moveSpeed = 0;
    b->transform().SetPosition(a->transform().position() + Vec3(0, 0, 20.5f));
    a->fireRate = 0;      // no more shots
    a->isPaused = false;  // the ship's ready pause
    Steps(1);
    EXPECT_TRUE(b->BulletIsDeactivated);
    EXPECT_TRUE(a->bullets.empty());
    EXPECT_FALSE(GameObjectManager::IsInPool(&b->object()));
    Steps(static_cast<int>(5.f / kStep) + 5);
    EXPECT_TRUE(GameObjectManager::IsInPool(&b->object()));
}

struct AimCase {
    const char* name;
    float degreesOff;
    bool aimedAtShip;
};

class EnemyAimTable : public WeaponsTest, public ::testing::WithParamInterface<AimCase> {};

// A shot within 20 degrees of the ship is aimed straight at it.
TEST_P(EnemyAimTable, ShotsNearTheShipAreAimedAtIt) {
    const AimCase& c = GetParam();
    Player* ship = MakeShip(Vec3(0, 1, 0));
    AutoFire* a = MakeEnemyGun(FireFormation::SINGLE, Vec3(0, 1, 10));
    Steps(1);
    // The ship stands degreesOff to the side of the gun's single emitter, which points along +z.
    const Vec3 from = a->fireFormation->trSingleEmitter->transform().position();
    const float r = glm::radians(c.degreesOff);
    // Places the ship 10 units away, turned from +z towards +x: 19 degrees gives an offset of
    // about (3.26, 0, 9.46). No step runs between this and Fire, so the shot and the expected
    // direction use the same positions.
    ship->transform().SetPosition(from + 10.f * Vec3(std::sin(r), 0, std::cos(r)));
    a->Fire();
    ASSERT_EQ(a->bullets.size(), 1u);
    const Vec3 shot = a->bullets[0]->moveDir;
    const Vec3 toShip = glm::normalize(ship->transform().position() - from);
    // A dot product above 0.9999 means less than about 0.8 degrees apart. A shot left along +z
    // scores only about 0.93 at 21 degrees, so the two outcomes cannot be confused.
    EXPECT_EQ(glm::dot(shot, toShip) > 0.9999f, c.aimedAtShip) << glm::dot(shot, toShip);
}

INSTANTIATE_TEST_SUITE_P(Angles, EnemyAimTable,
                         ::testing::Values(AimCase{"NineteenDegrees", 19, true},
                                           AimCase{"TwentyOneDegrees", 21, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponsTest, ProbeFanBendsTheShotOntoAnEnemyAndMarksIt) {
    Guns* g = MakeGuns();
    Object* enemy = engine().CreateObject("Target");
    enemy->SetTag("Enemy");
    enemy->SetLayer(Layers::NameToLayer("Enemy"));
    enemy->transform().SetPosition(Vec3(0, 2.5f, 20));  // about 4 degrees above the nose
    // The box spans heights 2.3 to 2.7, a thin target that has to be found by a ray tilted
    // upwards.
    enemy->AddComponent<BoxCollider>()->SetSize(Vec3(2, 0.4f, 2));
    Steps(2);
    EXPECT_EQ(g->MarkedTarget(), enemy);
    g->FireVolley();
    ASSERT_EQ(LiveBullets(*g), 1);
    const Vec3 f = g->bullets[0]->transform().forward();
    // The forward vector has unit length, so 0.05 asks for a climb of roughly 3 degrees; an unbent
    // shot would stay near 0.
    EXPECT_GT(f.y, 0.05f);
}

// The aim helper's probe fan is drawn only while its development switch is on: a line a ray, red
// where it meets the enemy, and no line at all otherwise.
TEST_F(WeaponsTest, ProbeRaysAreDrawnOnlyWhileTheDevelopmentSwitchIsOn) {
    Guns* g = MakeGuns();
    Object* enemy = engine().CreateObject("Target");
    enemy->SetTag("Enemy");
    enemy->SetLayer(Layers::NameToLayer("Enemy"));
    enemy->transform().SetPosition(Vec3(0, 2.5f, 20));
    enemy->AddComponent<BoxCollider>()->SetSize(Vec3(2, 0.4f, 2));
    PlayerData* data = engine().CreateObject("PlayerData")->AddComponent<PlayerData>();
    // Counts what is visible rather than which renderers exist: one with fewer than two positions
    // draws no line and is skipped. The pair holds all lines first, then the red ones.
    auto drawn = [&] {
        int lines = 0, red = 0;
        for (const LineRenderer* r : g->object().GetComponentsInChildren<LineRenderer>()) {
            if (r->positionCount() < 2) continue;
            ++lines;
            if (r->startColor.x > 0.9f && r->startColor.y < 0.5f) ++red;
        }
        return std::pair{lines, red};
    };
    Steps(2);
    EXPECT_EQ(drawn(), std::pair(0, 0));
    data->debugDrawProbeRays = true;
    Steps(2);
    const auto [lines, red] = drawn();
    EXPECT_EQ(lines, 2 * g->upDownAdjust.numRays + 1);
    EXPECT_GE(red, 1);
    data->debugDrawProbeRays = false;
    // Steps follow each change of the switch, and lines drawn earlier must be cleared, not merely
    // left without updates.
    Steps(2);
    EXPECT_EQ(drawn(), std::pair(0, 0));
}

TEST_F(WeaponsTest, WithNothingAheadTheShotFliesAlongItsFirePoint) {
    Guns* g = MakeGuns();
    Steps(2);
    EXPECT_EQ(g->MarkedTarget(), nullptr);
    g->FireVolley();
    ASSERT_EQ(LiveBullets(*g), 1);
    const Vec3 f = g->bullets[0]->transform().forward();
    EXPECT_NEAR(f.z, 1.f, 1e-4f);
}

// The down formation's direction is parallel to world up: no fan, no NaN.
TEST_F(WeaponsTest, DownFormationFiresStraightDownWithoutAFan) {
    Guns* g = MakeGuns(FireFormation::DOWN);
    // The test carrier's down emitter is not tilted.
    g->FireVolley();
    ASSERT_EQ(LiveBullets(*g), 1);
    const Vec3 f = g->bullets[0]->transform().forward();
    // A sideways axis taken from two parallel vectors has zero length, and normalising it gives
    // NaN, which would spread into the bullet's rotation.
    EXPECT_TRUE(IsFinite(f));
    EXPECT_NEAR(f.y, -1.f, 1e-4f);
}

TEST_F(WeaponsTest, MissingBulletTemplateIsLoggedAndLeavesNoEmptyEntry) {
    // Kind 1 at level 1 resolves to this template, so removing its file makes both spawns of the
    // twin volley fail.
    std::filesystem::remove(std::filesystem::path(assetDir_) / "Weapons/Bullets/bulletLaser_L2.json");
    Guns* g = MakeGuns(FireFormation::TWIN);
    g->gunsType = 1;
    g->gunLevel = 1;
    g->FireVolley();
    EXPECT_TRUE(g->bullets.empty());
    EXPECT_TRUE(log_.Contains("Bullet has been destroyed!!"));
}

// The kind picks the base name and the zero-based level becomes a suffix one higher, so level 2
// ends in _L3.
TEST_F(WeaponsTest, BulletTemplatesFollowGunKindAndLevel) {
    Guns* g = MakeGuns();
    g->gunsType = 2;
    g->gunLevel = 0;
    EXPECT_EQ(g->BulletName(), "bulletPhoton_L1");
    g->gunsType = 0;
    g->gunLevel = 2;
    EXPECT_EQ(g->BulletName(), "bullet_L3");
}

TEST_F(WeaponsTest, HelperFindsDeepChildrenAndLinesOfSight) {
    Object* carrier = MakeCarrier("Player");
    // The fire point hangs under Model rather than directly under the carrier, so a search of
    // direct children alone would miss it.
    Transform* found = Helper::FindDeepChild(carrier->transform(), "Twin_Fire02");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->parent()->object().name(), "Model");
    EXPECT_EQ(Helper::FindDeepChild(carrier->transform(), "Nope"), nullptr);
    EXPECT_FALSE(Helper::IsObjectInLineOfSight(Vec3(0.f), Vec3(0.f), Vec3(0, 0, 1), 20));
}

class DesktopFireTest : public WeaponsTest {
protected:
    void Key(int key, bool down) { testing::QueueKey(key, down); }
};

TEST_F(DesktopFireTest, SpaceTheAButtonAndTheRightTriggerHoldFire) {
    Player* p = MakeFlyingShip();
    Guns* g = p->object().AddComponent<Guns>();
    p->m_xGuns = Ref<Guns>(g);
    p->object().AddComponent<DesktopSteering>();
    // Starting from off means each true below must come from the input. Every key is released
    // before the next is tried, so one cannot pass on another's hold.
    g->enableShooting = false;
    for (int key : {keys::kSpace, keys::kGamepadA}) {
        Key(key, true);
        Steps(2);
        EXPECT_TRUE(g->enableShooting) << key;
        Key(key, false);
        Steps(2);
        EXPECT_FALSE(g->enableShooting) << key;
    }
    InputEvent t;
    t.type = InputEventType::GamepadAxis;
    t.axis = 2;
    t.value = 0.8f;
    Input().Queue(t);
    Steps(2);
    EXPECT_TRUE(g->enableShooting);
    // The same event is queued again with only its value changed: 0.8 counts as held and 0 as let
    // go. Values in between are not pinned down here.
    t.value = 0.f;
    Input().Queue(t);
    Steps(2);
    EXPECT_FALSE(g->enableShooting);
}

}  // namespace
}  // namespace brisal

namespace brisal::testing {
namespace {

// A gun with a warning holds its first shot while the ship is in range for the warning's length,
// showing its warning object (a charge glow with its hum) meanwhile; each time the ship comes back
// into range it warns again.
TEST_F(WeaponsTest, AGunWithAWarningChargesBeforeItsFirstShot) {
    MakeShip(Vec3(0, 1, 0));
    AutoFire* a = MakeEnemyGun(FireFormation::SINGLE);
    Object* glow = engine().CreateObject("ChargeGlow");
    glow->transform().SetParent(&a->transform(), false);
    a->warningSeconds = 0.9f;
    a->warningObject = "ChargeGlow";
    a->fireRate = 5;
    a->inRange = false;
    Steps(1);
    a->isPaused = false;  // the ship's ready pause
    EXPECT_FALSE(glow->activeSelf()) << "hidden until the ship is in range";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        a->inRange = true;
        // Each shot costs a round: the count of shots, whatever became of the bullets.
        const int before = a->totalBullets;
        int warnedSteps = 0;
        while (a->totalBullets == before && warnedSteps < 200) {
            Steps(1);
            if (a->totalBullets == before) {
                EXPECT_TRUE(glow->activeSelf());
                ++warnedSteps;
            }
        }
        // 0.9 s of 0.02 s steps, the shot in the step that ends the warning.
        EXPECT_NEAR(warnedSteps * kStep, 0.9f, 0.03f);
        EXPECT_FALSE(glow->activeSelf()) << "the glow goes with the shot";
        // Then the gun fires at its rate without warning again.
        Steps(static_cast<int>(0.25f / kStep));
        EXPECT_LT(a->totalBullets, before - 1);
        EXPECT_FALSE(glow->activeSelf());
        a->inRange = false;
        Steps(2);
    }
}

}  // namespace
}  // namespace brisal::testing
