// The in-level display: its bars and texts at the edges that catch faults, the fire control held
// by one finger while another steers, the carried-coin counter without a ship, and the pause.

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "ui/GunIconSelector.h"
#include "ui/LevelUIFixture.h"

namespace brisal::testing {
namespace {

TEST(LevelUIFigures, BarsAndDistanceAtTheirEdges) {
    struct Case {
        float value, maximum, percent;
    };
    for (const Case& c : {Case{19.95f, 50.f, 39.9f}, Case{20.f, 50.f, 40.f}, Case{5.f, 0.f, 0.f},
                          Case{3.f, -1.f, 0.f}, Case{60.f, 50.f, 100.f}, Case{-2.f, 50.f, 0.f}}) {
        EXPECT_NEAR(LevelUI::BarPercent(c.value, c.maximum), c.percent, 1e-3f)
            << c.value << " of " << c.maximum;
    }
    // Just below the threshold shows the danger look; exactly at it keeps the normal one.
    EXPECT_TRUE(LevelUI::ShowsDangerLook(39.9f, 40.f));
    EXPECT_FALSE(LevelUI::ShowsDangerLook(40.f, 40.f));

    struct Distance {
        float metres;
        const char* text;
    };
    for (const Distance& d : {Distance{99.97f, "99 M"}, Distance{0.f, "0 M"}, Distance{-3.f, "0 M"},
                              Distance{100.f, "100 M"}, Distance{std::nanf(""), "0 M"}}) {
        EXPECT_EQ(LevelUI::DistanceLabel(d.metres), d.text) << d.metres;
    }
}

TEST(GunIcon, NineIconsByTypeThenLevelAndNeverBlank) {
    EXPECT_EQ(GunIconSelector::IconIndex(0, 0), 0);
    EXPECT_EQ(GunIconSelector::IconIndex(1, 2), 5);
    EXPECT_EQ(GunIconSelector::IconIndex(2, 2), 8);
    EXPECT_EQ(GunIconSelector::IconIndex(7, -1), 6);  // out-of-range records are clamped
    for (int type = 0; type < 3; ++type)
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(GunIconSelector::FallbackShapes(type, level).size(), 2u + level + 1);
}

TEST_F(LevelUITest, ShowsZerosWhileThereIsNoShip) {
    Steps(2);
    EXPECT_EQ(coins->GetComponent<Text>()->text, "0");
    EXPECT_EQ(distance->text, "0 M");
    EXPECT_FLOAT_EQ(shieldBar->value, 0.f);
    Player* ship = MakeFlyingShip();
    ship->m_iCarriedCoins = 12;
    ship->shield = ship->maxShield * 0.5f;
    Steps(1);
    EXPECT_EQ(coins->GetComponent<Text>()->text, "12");
    EXPECT_NEAR(shieldBar->value, 50.f, 1e-3f);
    ship->maxShield = 0;  // a ship record without a shield: an empty bar, not a division by zero
    Steps(1);
    EXPECT_FLOAT_EQ(shieldBar->value, 0.f);
}

TEST_F(LevelUITest, DangerLookStrictlyBelowFortyPercent) {
    Object* normal = engine().CreateObject("Normal", &shieldBar->object().transform());
    Object* danger = engine().CreateObject("Danger", &shieldBar->object().transform());
    hud->_shieldProgress = ObjectRefTo(normal);
    hud->_shieldProgressDanger = ObjectRefTo(danger);
    Player* ship = MakeFlyingShip();
    ship->maxShield = 50;
    struct Case {
        float shield;
        bool danger;
    };
    for (const Case& c : {Case{19.95f, true}, Case{20.f, false}, Case{0.f, true}, Case{50.f, false}}) {
        ship->shield = c.shield;
        Steps(1);
        EXPECT_EQ(danger->activeSelf(), c.danger) << c.shield;
        EXPECT_EQ(normal->activeSelf(), !c.danger) << c.shield;
    }
}

TEST_F(LevelUITest, FireControlHeldWhileAnotherFingerSteers) {
    Player* ship = MakeFlyingShip();
    ship->m_xGuns = Ref<Guns>(ship->object().AddComponent<Guns>());
    ship->enableShooting(false);
    // The steering finger goes down first on the 3D view and moves while the thumb holds fire.
    script().Press(1, {500, 500});
    Steps(1);
    script().Press(2, FireCentre());
    Steps(1);
    EXPECT_TRUE(Shooting(ship)) << "the second finger on the fire control fires";
    const float xBefore = ship->transform().position().x;
    script().MoveTo(1, {900, 500}, 10);
    Steps(12);
    EXPECT_TRUE(Shooting(ship)) << "steering does not release the fire control";
    EXPECT_NE(ship->transform().position().x, xBefore) << "the first finger still steers";
    // The finger on the fire control never steers: moving it alone leaves the ship's course alone.
    script().Release(1);
    Steps(3);
    const float xHeld = ship->transform().position().x;
    script().MoveTo(2, FireCentre() + Vec2(60, 0), 5);
    Steps(6);
    EXPECT_NEAR(ship->transform().position().x, xHeld, 1e-3f);
    script().Release(2);
    Steps(1);
    EXPECT_FALSE(Shooting(ship)) << "lifting the thumb stops the guns";
}

TEST_F(LevelUITest, PauseKeysStopAndRestartTheRun) {
    Player* ship = MakeFlyingShip();
    struct Case {
        const char* what;
        InputEvent event;
    };
    InputEvent start{InputEventType::KeyDown};
    start.key = keys::kGamepadStart;
    InputEvent startUp{InputEventType::KeyUp};
    startUp.key = keys::kGamepadStart;
    for (const Case& c : {Case{"back key", InputEvent{InputEventType::Back}}, Case{"gamepad Start", start},
                          Case{"focus lost", InputEvent{InputEventType::FocusLost}}}) {
        SCOPED_TRACE(c.what);
        Input().Queue(c.event);
        Steps(1);
        Input().Queue(startUp);
        EXPECT_TRUE(ship->isPaused);
        EXPECT_TRUE(pause->IsShowing());
        EXPECT_TRUE(panel->activeSelf());
        const float z = ship->PlayerTravelDistance();
        Steps(20);
        EXPECT_FLOAT_EQ(ship->PlayerTravelDistance(), z) << "a paused ship stays where it is";
        Input().Queue(InputEvent{InputEventType::Back});  // the back key again resumes
        Steps(1);
        EXPECT_FALSE(ship->isPaused);
        EXPECT_FALSE(panel->activeSelf());
        Steps(20);
        EXPECT_GT(ship->PlayerTravelDistance(), z) << "the run goes on after resuming";
    }
}

TEST_F(LevelUITest, PauseLeavesAPauseItDidNotMake) {
    Player* ship = MakeFlyingShip();
    ship->pauseGame(true);  // as a death or the ready pause would
    Input().Queue(InputEvent{InputEventType::Back});
    Steps(1);
    EXPECT_FALSE(pause->IsShowing());
    pause->Resume();
    EXPECT_TRUE(ship->isPaused) << "resuming undoes only the panel's own pause";
}

}  // namespace
}  // namespace brisal::testing
