// The display as the level scene builds it, on the booted game: every part the display drives is
// in the scene, the layout keeps to the safe area, above the ship's band and clear of itself on
// phone screens, the fire control is large enough for a thumb, every weapon and rank picture is a
// drawn sprite, and quitting from the pause panel banks the carried coins.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "data/WeaponImageData.h"
#include "goals/PlayerRankData.h"
#include "data/PersistentPlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/input/InputModule.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "ship/Player.h"
#include "ui/LevelUI.h"
#include "ui/PauseMenuUI.h"
#include "ui/SettingsUI.h"
#include "platform/ui/UiTestDriver.h"

namespace brisal::testing {
namespace {

// Examines the display built from the real scene: all but the picture test boot the game and
// launch generator_0 through EnterLevel, then find the display by type or by path. The picture
// test needs no level and loads the image and rank data straight from the resources. The layout
// tests resize the UI system in place and lay it out again for each screen, so one running level
// serves all sizes. The last two tests play on in the run, sending back-key events and stepping
// frames, and need the ready pause to be over first.
class LevelUISceneTest : public GameTest {
protected:
    // Launching takes some frames, so this steps until the ship exists, up to 120 of them. It
    // returns null when the boot fails or no ship appears, and callers have to check that before
    // they use the level.
    Player* EnterLevel() {
        if (!Boot()) return nullptr;
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        return Player::UserPlayer();
    }
};

TEST_F(LevelUISceneTest, EveryPartOfTheDisplayIsInTheScene) {
    ASSERT_NE(EnterLevel(), nullptr);
    const LevelUI* hud = engine().FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
    // Each reference is reduced to a bool beside its field name, so a missing part is reported by
    // name and the rest are still checked.
    struct Part {
        const char* field;
        bool found;
    };
    for (const Part& p : {Part{"m_xShieldProgressBar", bool(hud->m_xShieldProgressBar)},
                          Part{"m_xSlowMotionProgressBar", bool(hud->m_xSlowMotionProgressBar)},
                          Part{"m_xAmmoProgressBar", bool(hud->m_xAmmoProgressBar)},
                          Part{"_shieldProgress", bool(hud->_shieldProgress.Get())},
                          Part{"_shieldProgressDanger", bool(hud->_shieldProgressDanger.Get())},
                          Part{"m_xDistanceText", bool(hud->m_xDistanceText)},
                          Part{"m_xChallengeProgressText", bool(hud->m_xChallengeProgressText)},
                          Part{"m_xSpecialAbilityContainer", bool(hud->m_xSpecialAbilityContainer.Get())},
                          Part{"m_xBombActiveImage", bool(hud->m_xBombActiveImage)},
                          Part{"m_xMissileActiveImage", bool(hud->m_xMissileActiveImage)},
                          Part{"m_xAirstrikeActiveImage", bool(hud->m_xAirstrikeActiveImage)},
                          Part{"m_xBombCountText", bool(hud->m_xBombCountText)},
                          Part{"m_xMissileCountText", bool(hud->m_xMissileCountText)},
                          Part{"m_xAirstrikeCountText", bool(hud->m_xAirstrikeCountText)},
                          Part{"m_xCoinMultiplierImage", bool(hud->m_xCoinMultiplierImage.Get())},
                          Part{"m_xCoinMagnetImage", bool(hud->m_xCoinMagnetImage.Get())},
                          Part{"_equippedGuns", bool(hud->_equippedGuns)},
                          Part{"_equippedMissiles", bool(hud->_equippedMissiles)},
                          Part{"_equippedBombs", bool(hud->_equippedBombs)},
                          Part{"_readyPrompt", bool(hud->_readyPrompt.Get())},
                          Part{"_skipTutorialButton", bool(hud->_skipTutorialButton)},
                          Part{"_skipTutorialPopup", bool(hud->_skipTutorialPopup)},
                          Part{"_tutorialMovementGraphic", bool(hud->_tutorialMovementGraphic.Get())},
                          Part{"m_xFireButton", bool(hud->m_xFireButton)},
                          Part{"m_xSlowMotionButton", bool(hud->m_xSlowMotionButton)},
                          Part{"m_xSettingsButton", bool(hud->m_xSettingsButton)},
                          Part{"m_xBombButton", bool(hud->m_xBombButton)},
                          Part{"m_xMissileButton", bool(hud->m_xMissileButton)},
                          Part{"m_xAirstrikeButton", bool(hud->m_xAirstrikeButton)}})
        EXPECT_TRUE(p.found) << p.field;
    // The banner rests, shrunk away, until a challenge moves on.
    const Animator* banner = hud->m_xChallengeProgressText->GetComponent<Animator>();
    // Ends the test here if there is no Animator, since the next check reads through the pointer.
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->IsInState("Dormant"));
    // The static lookup has to give the very object that the scene's display refers to.
    EXPECT_EQ(LevelUI::TutorialMovementGraphic(), hud->_tutorialMovementGraphic.Get());
    EXPECT_FALSE(hud->m_xSpecialAbilityContainer->activeSelf()) << "no panel outside slow motion";
    EXPECT_FALSE(hud->_skipTutorialPopup->IsShown());
    // The weapon icons show the weapon image data's pictures.
    for (const UiImage* icon : {hud->_equippedGuns.Get(), hud->_equippedMissiles.Get(), hud->_equippedBombs.Get()}) {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "Weapons/".
        EXPECT_EQ(icon->sprite.rfind("Weapons/", 0), 0u) << icon->name();
        // Shapes on the icon itself are the fallback for a weapon without a picture, so there must
        // be none here.
        EXPECT_TRUE(icon->shapes.empty()) << icon->name();
    }
}

// The parts that stay on screen, laid out on phone screens: inside the safe-area margin, above the
// band at the bottom where the ship flies, and never on top of each other.
TEST_F(LevelUISceneTest, LayoutKeepsToTheSafeAreaAndClearOfTheShip) {
    ASSERT_NE(EnterLevel(), nullptr);
    UiSystem* ui = UiSystem::Current();
    ASSERT_NE(ui, nullptr);
    const char* parts[] = {"Distance", "Shield", "SlowMotion", "Ammo", "GunIcon", "MissileIcon", "BombIcon",
                           "Coins", "Settings", "Multiplier", "Magnet", "ChallengeBanner", "AbilityPanel",
                           "SkipTutorial", "SlowMotionButton", "FireButton"};
    Object* safeArea = engine().Find("HUDCanvas/SafeArea");
    ASSERT_NE(safeArea, nullptr);
    // The limits are multiplied by each part's pixels per unit before they are compared with
    // pixels. At a scale of 2/3, for example, the 280 units of the ship's band are about 187
    // pixels.
    constexpr float kSideMargin = 40.f, kTopMargin = 24.f, kShipBand = 280.f;  // canvas units
    for (Vec2 screen : {Vec2(2400, 1080), Vec2(1920, 1080), Vec2(2960, 1440), Vec2(1600, 720)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        ui->SetScreenSize(screen);
        // Lays out at once for the new size, so no frame of the game has to run between screens.
        ui->Layout();
        std::vector<std::pair<const char*, UiRect>> rects;
        for (const char* name : parts) {
            Transform* t = safeArea->transform().Find(name);  // hidden parts too
            ASSERT_NE(t, nullptr) << name;
            const Object* o = &t->object();
            // Worked out on demand for the object, which also gives a rectangle for parts that are
            // hidden at the moment.
            UiRect r = RectTransform::ComputePlacement(*o).rect;
            const float unit = RectTransform::ComputePlacement(*o).pixelsPerUnit.y;
            EXPECT_GE(r.x, kSideMargin * unit) << name;
            EXPECT_LE(r.x + r.width, screen.x - kSideMargin * unit) << name;
            // Screen y grows upwards: the top margin is measured from the part's upper edge here,
            // and the ship's band from its lower edge, r.y, below.
            EXPECT_LE(r.y + r.height, screen.y - kTopMargin * unit) << name;
            EXPECT_GE(r.y, kShipBand * unit) << name;
            // Each part is compared with those before it, so every pair is checked once: 16 parts
            // make 120 pairs on each screen.
            for (const auto& [other, o2] : rects) {
                // Two rectangles are apart if they are separated along either axis. Touching
                // counts as apart: a part that ends at x = 200 and one that starts at 200 both
                // pass.
                const bool apart = r.x >= o2.x + o2.width || o2.x >= r.x + r.width || r.y >= o2.y + o2.height ||
                                   o2.y >= r.y + r.height;
                EXPECT_TRUE(apart) << name << " overlaps " << other;
            }
            rects.emplace_back(name, r);
        }
    }
}

TEST_F(LevelUISceneTest, EveryWeaponAndRankPictureIsADrawnSprite) {
    Resources& res = engine().resources();
    const auto images = res.LoadAsset<WeaponImageData>("GameData/WeaponImageData");
    ASSERT_NE(images, nullptr);
    std::vector<std::string> names;
    for (const auto& e : images->_weaponImages) names.push_back(e._equippedSprite);
    for (const auto& e : images->_bombImages) names.push_back(e._equippedSprite);
    for (const auto& e : images->_missileImages) names.push_back(e._equippedSprite);
    // Fixes the total over the three lists, so an empty or shortened list cannot pass just by
    // leaving the loop less to check. The number has to change when a weapon, bomb or missile
    // picture is added or removed.
    EXPECT_EQ(names.size(), 15u);
    const auto ranks = res.LoadAsset<PlayerRankData>("GameData/PlayerRankData");
    ASSERT_NE(ranks, nullptr);
    // Ranks count from 0, so the last one asked for is GetNumRanks() - 1.
    for (int r = 0; r < ranks->GetNumRanks(); ++r) names.push_back(PersistentPlayerData::getRankSprite(r));
    SpriteLibrary sprites;
    for (const std::string& name : names) {
        // Looks for the file itself, apart from loading it, so a wrong name and an unusable sprite
        // fail at different checks.
        EXPECT_TRUE(res.Exists(SpriteLibrary::PathFor(name, res))) << name;
        const auto sprite = sprites.Get(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GE(sprite->shapes.size(), 2u) << name << " is more than a blank";
    }
    // Checked at the end, so an error logged while any of the assets loaded fails the test.
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(LevelUISceneTest, ThumbControlsAreAtLeastNineMillimetresOnPhones) {
    ASSERT_NE(EnterLevel(), nullptr);
    const LevelUI* hud = engine().FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->m_xFireButton.Get(), nullptr);
    UiSystem* ui = UiSystem::Current();
    ASSERT_NE(ui, nullptr);
    struct Phone {
        Vec2 pixels;
        float dpi;
    };
    // The last phone is the strictest: at 480 dpi, 9 mm is about 170 of its 1080 pixels of height,
    // against about 142 of 1080 at 400 dpi.
    for (const Phone& p : {Phone{{2400, 1080}, 400}, Phone{{3200, 1440}, 560}, Phone{{1600, 720}, 270},
                           Phone{{2340, 1080}, 480}}) {
        ui->SetScreenSize(p.pixels);
        ui->Layout();
        // This rectangle is the result of the last layout, so the Layout call above has to come
        // first.
        const UiRect& r = hud->m_xFireButton->GetComponent<RectTransform>()->screenRect();
        // An inch is 25.4 mm: 400 dpi gives about 15.7 pixels per mm, so 9 mm needs about 142
        // pixels.
        const float pixelsPerMm = p.dpi / 25.4f;
        // The shorter side decides, so a control that is long but thin does not pass.
        EXPECT_GE(std::min(r.width, r.height) / pixelsPerMm, 9.f) << p.pixels.x << "x" << p.pixels.y;
        // The other controls a thumb presses mid-flight: the slow motion and the abilities.
        for (const Button* b : {hud->m_xSlowMotionButton.Get(), hud->m_xBombButton.Get(), hud->m_xMissileButton.Get(),
                                hud->m_xAirstrikeButton.Get()}) {
            // The ability buttons sit in a panel that is hidden outside slow motion, so their
            // placement is computed here instead of read from the last layout.
            const UiRect c = RectTransform::ComputePlacement(b->object()).rect;
            EXPECT_GE(std::min(c.width, c.height) / pixelsPerMm, 9.f) << b->name() << " on " << p.pixels.x;
        }
        // Under the right thumb: in the right-hand quarter of the screen.
        EXPECT_GT(r.x, p.pixels.x * 0.75f);
        EXPECT_LE(r.x + r.width, p.pixels.x);
    }
}

TEST_F(LevelUISceneTest, QuitFromThePauseBanksTheCarriedCoins) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    FramesUntil([&] { return !ship->isPaused; }, 10);  // past the ready pause
    PauseMenuUI* pause = engine().FindObjectOfType<PauseMenuUI>();
    ASSERT_NE(pause, nullptr);
    ship->m_iCarriedCoins = 7;
    // The balance is read before quitting, so the check holds whatever the save already contains.
    const int banked = SaveDataManager::GetCoins();
    // The event waits in the queue until the next frame handles it. The ship has to be flying by
    // now, or the pause checked below could be left over from the start of the level.
    Input().Queue(InputEvent{InputEventType::Back});
    Frames(1);
    ASSERT_TRUE(pause->IsShowing());
    EXPECT_TRUE(ship->isPaused);
    pause->QuitToMenu();
    // Quitting changes scene over some frames, so this waits up to 30 of them for the menu.
    for (int i = 0; i < 30 && ActiveScene() != "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(SaveDataManager::GetCoins(), banked + 7);
}

// The settings button opens the overlay over a run that goes on; the back key closes the overlay
// only, leaving the run flying and unpaused.
TEST_F(LevelUISceneTest, SettingsOverTheRunAndBackToIt) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    FramesUntil([&] { return !ship->isPaused; }, 10);
    UiTestDriver driver(engine());
    ASSERT_TRUE(driver.Click("HUDCanvas/SafeArea/Settings")) << driver.lastError();
    Frames(2);
    ASSERT_TRUE(SettingsUI::IsOpen());
    // A paused ship would cover no distance in the 30 frames that follow, so any growth shows that
    // the run goes on.
    const float distance = ship->PlayerTravelDistance();
    Frames(30);
    EXPECT_GT(ship->PlayerTravelDistance(), distance) << "the run is not paused by the overlay";
    // One back event only. The second frame after it gives a pause that came a frame late the
    // chance to show in the checks below.
    Input().Queue(InputEvent{InputEventType::Back});
    Frames(2);
    EXPECT_FALSE(SettingsUI::IsOpen());
    EXPECT_EQ(ActiveScene(), "Main");
    const PauseMenuUI* pause = engine().FindObjectOfType<PauseMenuUI>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->IsShowing()) << "the back key that closed the overlay does not pause the run too";
    EXPECT_FALSE(ship->isPaused);
}

}  // namespace
}  // namespace brisal::testing
