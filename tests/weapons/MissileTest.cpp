#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "KeyEvents.h"
#include "LaunchersFixture.h"
#include "platform/input/KeyCodes.h"
#include "ship/DesktopSteering.h"
#include "ship/SlowMotion.h"
#include "weapons/Abilities.h"

namespace brisal {
namespace {

using testing::LaunchersTest;
using testing::QueueKey;
using MT = MissileLauncher::MISSILE_TYPE;
using FF = FireFormation::FIRE_FORMATION;

float DegreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

struct ButtonCase {
    const char* name;
    MT type;
    FF formation;
    int stock;
    bool launched;     // what the button reports
    bool choosing;     // the choosing state opened
    int missilesAway;  // straight away at once
    int stockAfter;
    bool slowMotionAfter;
};

class MissileButtonTable : public LaunchersTest, public ::testing::WithParamInterface<ButtonCase> {};

// The button: straight missiles leave at once (one each, even past the stock) and end slow
// motion; homing kinds open the choosing state with slow motion still on; none left does nothing.
TEST_P(MissileButtonTable, LaunchesOrOpensTheChoosingState) {
    const ButtonCase& c = GetParam();
    SlowMotion* slow = MakeSlowMotion(1.f);
    RunSlowMotion(*slow);
    MakeEnemy(Vec3(0, 1, 12));
    MissileLauncher* m = MakeMissileLauncher(c.type, c.formation, c.stock);
    Steps(2);
    EXPECT_EQ(m->OnShootMissile(), c.launched);
    EXPECT_EQ(m->startTracking, c.choosing);
    EXPECT_EQ(static_cast<int>(highlighter->goHighlighted.size()), c.choosing ? 1 : 0);
    EXPECT_EQ(static_cast<int>(MissilesInFlight().size()), c.missilesAway);
    EXPECT_EQ(m->totalBullets, c.stockAfter);
    EXPECT_EQ(SlowMotion::isSlowMotionActive(), c.slowMotionAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissileButtonTable,
    ::testing::Values(
        ButtonCase{"StraightFiveWayWithTwoLeft", MT::STRAIGHT, FF::FIVEWAY, 2, true, false, 5, 0, false},
        ButtonCase{"StraightNoneLeft", MT::STRAIGHT, FF::SINGLE, 0, false, false, 0, 0, true},
        ButtonCase{"HeatOpensChoosing", MT::HEAT, FF::TWIN, 3, true, true, 0, 3, true},
        ButtonCase{"DoubleOpensChoosing", MT::DOUBLE, FF::SINGLE, 1, true, true, 0, 1, true},
        ButtonCase{"HeatNoneLeft", MT::HEAT, FF::SINGLE, 0, false, false, 0, 0, true},
        ButtonCase{"MaxLaunchesLikeStraight", MT::MAX, FF::SINGLE, 1, true, false, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap on the highlighted target launches one missile per fire point for one from the stock;
// the target turns red under the target marker, and a second later every highlight has gone.
TEST_F(LaunchersTest, TappingAHighlightedTargetLaunchesHomingMissilesAtIt) {
    RunSlowMotion(*MakeSlowMotion(1.f));
    Enemy* enemy = MakeEnemy(Vec3(0, 1, 12));
    MissileLauncher* m = MakeMissileLauncher(MT::HEAT, FF::TWIN, 3);
    Steps(2);
    const Color before = RimOf(*enemy);
    ASSERT_TRUE(m->OnShootMissile());
    EXPECT_EQ(RimOf(*enemy), Highlighter::kSelectableRim);
    ASSERT_NE(highlighter->PreTargetMarkerOf(&enemy->object()), nullptr);

    TapAt(Vec3(8, 3, 30));  // beside the target: nothing to choose, still choosing
    Steps(3);
    EXPECT_TRUE(m->startTracking);
    EXPECT_TRUE(MissilesInFlight().empty());

    // The holder's own place does not move the missiles off their fire points.
    bulletsHolder->transform().SetPosition(Vec3(4, 5, 6));
    TapAt(enemy->transform().position());
    Steps(2);
    EXPECT_FALSE(m->startTracking);
    const auto away = MissilesInFlight();
    ASSERT_EQ(away.size(), 2u);
    for (Missile* missile : away) {
        EXPECT_EQ(missile->trackingTarget.Get(), &enemy->object());
        EXPECT_LT(std::fabs(missile->transform().position().x), 1.f);
        EXPECT_LT(std::fabs(missile->transform().position().y - 1.f), 0.5f);
    }
    EXPECT_EQ(m->totalBullets, 2);
    EXPECT_FALSE(SlowMotion::isSlowMotionActive());
    EXPECT_EQ(RimOf(*enemy), Highlighter::kSelectedRim);
    EXPECT_TRUE(highlighter->explosiveTargetHUDInstance);
    EXPECT_EQ(highlighter->PreTargetMarkerOf(&enemy->object()), nullptr);

    Steps(static_cast<int>(Highlighter::kRemoveAfterLaunchSeconds / kStep) + 2);
    EXPECT_TRUE(highlighter->goHighlighted.empty());
    EXPECT_FALSE(highlighter->explosiveTargetHUDInstance);
    EXPECT_EQ(highlighter->RunningPulseCount(), 0);
    if (!enemy->IsBeingDestroyed()) {
        EXPECT_EQ(RimOf(*enemy), before);
    }
}

// A target with two colliders in reach is listed once per collider but marked once.
TEST_F(LaunchersTest, ATargetWithTwoCollidersGetsOneMarker) {
    Enemy* enemy = MakeEnemy(Vec3(0, 1, 8));
    enemy->object().AddComponent<SphereCollider>();
    Steps(2);
    highlighter->AddHighlights();
    EXPECT_EQ(highlighter->goHighlighted.size(), 2u);
    EXPECT_EQ(CountNamed("PreTarget"), 1);
    highlighter->RemoveHighlights();
    EXPECT_TRUE(highlighter->goHighlighted.empty());
    // The marker is kept for the next choice, hidden.
    EXPECT_EQ(highlighter->_selectableGameObjectsByPreTargetVFX.size(), 1u);
    EXPECT_FALSE(highlighter->_selectableGameObjectsByPreTargetVFX[0].first->activeSelf());
}

Missile* LaunchOne(const TemplateRef& templ, Vec3 at, Vec3 direction, Object* target = nullptr) {
    Object* o = GameObjectManager::Spawn(templ, at, Quat(1, 0, 0, 0));
    Missile* m = o->GetComponent<Missile>();
    m->setDirection(direction);
    m->launchTracking(target);
    return m;
}

struct TurnCase {
    const char* name;
    float speedFactor;
    float frameSeconds;  // the rendered frame; the turn must not depend on it
};

class HomingTurnTable : public LaunchersTest, public ::testing::WithParamInterface<TurnCase> {};

// A missile turns by at most 2 degrees a physics step at full speed (slowed with the ship), however
// long the rendered frames are.
TEST_P(HomingTurnTable, TurnsAFixedAngleEachPhysicsStep) {
    const TurnCase& c = GetParam();
    MakeSlowMotion(c.speedFactor);
    Missile* m = LaunchOne(TemplateRef("Test/Missile"), Vec3(0, 50, 0), Vec3(1, 0, 0));
    const long long firstStep = FixedSteps();
    while (FixedSteps() - firstStep < 10) engine().Step(c.frameSeconds);
    const long long steps = FixedSteps() - firstStep;
    EXPECT_NEAR(DegreesBetween(m->transform().forward(), Vec3(0, 0, 1)), 2.f * c.speedFactor * float(steps),
                1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Frames, HomingTurnTable,
                         ::testing::Values(TurnCase{"FullSpeedSlowFrames", 1.f, 1.f / 20.f},
                                           TurnCase{"FullSpeedFastFrames", 1.f, 1.f / 144.f},
                                           TurnCase{"SlowMotion", 0.4f, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    MT type;
    float dealt;
};

class MissileDamageTable : public LaunchersTest, public ::testing::WithParamInterface<DamageCase> {};

// The double kind deals twice the template's damage, on every reuse of the pooled missile too.
TEST_P(MissileDamageTable, DealsTheTemplatesDamageOrTwiceIt) {
    const DamageCase& c = GetParam();
    MakeSlowMotion(1.f);
    Enemy* enemy = MakeEnemy(Vec3(0, 1, 6));
    MissileLauncher* m = MakeMissileLauncher(c.type, FF::SINGLE, 5);
    Steps(2);
    for (int flight = 1; flight <= 2; ++flight) {
        m->shootTrackingMissiles(&enemy->object());
        Steps(60);
        EXPECT_FLOAT_EQ(enemy->health, 1000 - c.dealt * float(flight)) << "flight " << flight;
        EXPECT_TRUE(MissilesInFlight().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissileDamageTable,
                         ::testing::Values(DamageCase{"Heat", MT::HEAT, 20},
                                           DamageCase{"Double", MT::DOUBLE, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// Touching the target and passing within 0.5 units of it in the same step is one explosion.
TEST_F(LaunchersTest, AMissileExplodesOnce) {
    Enemy* enemy = MakeEnemy(Vec3(0, 1, 3));
    Steps(2);
    Missile* m = LaunchOne(TemplateRef("Test/Missile"), Vec3(0, 1, 2.8f), Vec3(0, 0, 1), &enemy->object());
    Steps(3);
    EXPECT_FLOAT_EQ(enemy->health, 980);
    EXPECT_TRUE(m->HasExploded());
    EXPECT_EQ(CountNamed("MissileBlast"), 1);
    m->Explode(&enemy->object());
    EXPECT_FLOAT_EQ(enemy->health, 980);
}

// Something tagged "Enemy" without an Enemy anywhere still stops the missile, unhurt.
TEST_F(LaunchersTest, AMissileMeetingAnEnemyTagWithoutAnEnemyJustExplodes) {
    Object* decoy = engine().CreateObject("Decoy");
    decoy->SetTag("Enemy");
    decoy->transform().SetPosition(Vec3(0, 1, 3));
    decoy->AddComponent<BoxCollider>()->SetSize(Vec3(1));
    Missile* m = LaunchOne(TemplateRef("Test/Missile"), Vec3(0, 1, 1.5f), Vec3(0, 0, 1));
    Steps(10);
    EXPECT_TRUE(m->HasExploded());
    EXPECT_EQ(CountNamed("MissileBlast"), 1);
}

// With its target gone a homing missile keeps its last heading.
TEST_F(LaunchersTest, AHomingMissileFliesOnWhenItsTargetIsDestroyed) {
    Enemy* enemy = MakeEnemy(Vec3(6, 1, 10));
    Steps(2);
    Missile* m = LaunchOne(TemplateRef("Test/Missile"), Vec3(0, 1, 0), Vec3(0, 0, 1), &enemy->object());
    Steps(5);
    Destroy(&enemy->object());
    Steps(1);
    const Vec3 heading = m->lookDirection;
    Steps(60);
    EXPECT_FALSE(m->HasExploded());
    EXPECT_EQ(m->lookDirection, heading);
    EXPECT_LT(DegreesBetween(m->transform().forward(), heading), 0.5f);
}

// Highlighting gives the target's meshes their own materials: another object sharing the
// material keeps its look, and the target gets its own back afterwards.
TEST_F(LaunchersTest, HighlightingNeverTintsASharedMaterialsOtherUsers) {
    Enemy* enemy = MakeEnemy(Vec3(0, 1, 8));
    Object* bystander = engine().CreateObject("Bystander");
    MeshRenderer* other = bystander->AddComponent<MeshRenderer>();
    Steps(2);
    MeshRenderer* mesh = enemy->object().GetComponentInChildren<MeshRenderer>();
    ASSERT_EQ(mesh->sharedMaterial(), other->sharedMaterial());
    const Color before = other->sharedMaterial()->RimColor();
    highlighter->AddHighlights();
    Steps(10);  // a few pulses
    EXPECT_EQ(RimOf(*enemy), Highlighter::kSelectableRim);
    EXPECT_GT(highlighter->RunningPulseCount(), 0);
    EXPECT_EQ(other->sharedMaterial()->RimColor(), before);
    highlighter->RemoveHighlights();
    EXPECT_EQ(RimOf(*enemy), before);
    EXPECT_FLOAT_EQ(mesh->sharedMaterial()->RimStrength(), other->sharedMaterial()->RimStrength());
}

// A missile in flight holds still while the run is paused and flies on after.
TEST_F(LaunchersTest, AMissileHoldsStillWhileTheRunIsPaused) {
    Player* ship = MakeFlyingShip(Vec3(0, 1, -10));
    Missile* m = LaunchOne(TemplateRef("Test/Missile"), Vec3(0, 50, 0), Vec3(0, 0, 1));
    ship->pauseGame(true);
    const Vec3 at = m->transform().position();
    Steps(10);
    EXPECT_EQ(m->transform().position(), at);
    ship->pauseGame(false);
    Steps(10);
    EXPECT_GT(m->transform().position().z, at.z + 2.f);
}

struct KeyCase {
    const char* name;
    bool slowMotion;
    int scancode;  // where the key sits (0: a gamepad button)
    int keycode;   // what the layout prints there, or the gamepad button
    int missilesAway;
    bool abilityKey = true;  // the key is one of the three ability keys or buttons
};

class AbilityKeyTable : public LaunchersTest, public ::testing::WithParamInterface<KeyCase> {};

// The desktop keys press the ability buttons, which work only during slow motion.
TEST_P(AbilityKeyTable, KeysPressTheButtonsDuringSlowMotion) {
    const KeyCase& c = GetParam();
    SlowMotion* slow = MakeSlowMotion(1.f);
    if (c.slowMotion) RunSlowMotion(*slow);
    Object* ship = MakeCarrier("Player", Vec3(0, 1, 5));
    engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
    MissileLauncher* m =
        engine().CreateObject("Launchers", &ship->transform())->AddComponent<MissileLauncher>();
    m->missileTemplateStraight = TemplateRef("Test/Missile");
    ship->AddComponent<Player>();
    ship->AddComponent<DesktopSteering>();
    Steps(2);
    m->type = MT::STRAIGHT;
    m->totalBullets = 3;
    int used = -1;
    Abilities::Used().Connect([&](int a) { used = a; });
    testing::QueueScancode(c.scancode, true, c.keycode);
    Steps(1);
    testing::QueueScancode(c.scancode, false, c.keycode);
    Steps(1);
    EXPECT_EQ(static_cast<int>(MissilesInFlight().size()), c.missilesAway);
    EXPECT_EQ(used, c.missilesAway > 0 ? Abilities::Missile : -1);
    EXPECT_EQ(DesktopSteering::KeyboardUsed(), c.abilityKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AbilityKeyTable,
    ::testing::Values(KeyCase{"MissileKeyInSlowMotion", true, scancodes::k1, '1', 1},
                      KeyCase{"MissileKeyOutsideSlowMotion", false, scancodes::k1, '1', 0},
                      KeyCase{"BombKeyLaunchesNoMissile", true, scancodes::k2, '2', 0},
                      // AZERTY's top row prints & and é unshifted: still 1 and 2.
                      KeyCase{"AzertyAmpersandIsTheMissileKey", true, scancodes::k1, '&', 1},
                      KeyCase{"DigitOneElsewhereIsNoMissileKey", true, scancodes::kA, '1', 0, false},
                      KeyCase{"GamepadXIsTheMissileButton", true, 0, keys::kGamepadX, 1},
                      KeyCase{"GamepadYLaunchesNoMissile", true, 0, keys::kGamepadY, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisal
