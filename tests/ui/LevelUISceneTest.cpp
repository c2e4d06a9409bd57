// The display as the level scene builds it, on the booted game: every part the display drives is
// in the scene, the layout keeps to the safe area, clear of the ship's band and of itself on phone
// and tablet screens, the counters along the top never cover a target's marker, the fire control is large
// enough for a thumb, every weapon and rank picture is a drawn sprite, and quitting from the pause panel
// banks the carried coins.

#include <gtest/gtest.h>

#include <optional>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "data/PersistentPlayerData.h"
#include "data/WeaponImageData.h"
#include "goals/PlayerRankData.h"
#include "persistence/SaveDataManager.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ui/LevelUI.h"
#include "ui/PauseMenuUI.h"
#include "ui/SettingsUI.h"

namespace brisal::testing {
namespace {

// A world box's outline on the screen, in pixels from the bottom-left corner; empty when any of
// it is behind the camera.
std::optional<UiRect> ScreenBox(const Camera& camera, const Aabb& box) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z);
        const Vec3 s = camera.WorldToScreenPoint(p);
        if (s.z <= camera.nearClipPlane) return std::nullopt;
        lo = glm::min(lo, Vec2(s.x, s.y));
        hi = glm::max(hi, Vec2(s.x, s.y));
    }
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Apart(const UiRect& a, const UiRect& b) {
    return a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
}

// The drawn extent of an object's renderers, relative to its own position.
Aabb RenderedExtent(Object& o) {
    const Vec3 at = o.transform().position();
    Aabb box{Vec3(1e9f), Vec3(-1e9f)};
    for (const MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>(true)) {
        box.min = glm::min(box.min, r->bounds().min - at);
        box.max = glm::max(box.max, r->bounds().max - at);
    }
    return box;
}

struct Shape {
    const char* name;
    Vec2 pixels;
};
constexpr Shape kShapes[] = {{"20:9", {2400, 1080}},      {"16:9", {1920, 1080}},   {"18.5:9", {2960, 1440}},
                             {"20:9 small", {1600, 720}}, {"19.5:9", {2340, 1080}}, {"4:3", {1600, 1200}}};

class LevelUISceneTest : public GameTest {
protected:
    Player* EnterLevel() {
        if (!Boot()) return nullptr;
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        return Player::UserPlayer();
    }
    // The display and the camera laid out for one screen.
    void UseScreen(Vec2 pixels) {
        UiSystem::Current()->SetScreenSize(pixels);
        UiSystem::Current()->Layout();
        engine().GetSystem<RenderSystem>()->SetScreenSize(static_cast<int>(pixels.x),
                                                          static_cast<int>(pixels.y));
        FollowCamera::MainCamera()->refreshFrustum();
    }
    UiRect PartRect(const char* path) {
        Object* safeArea = engine().Find("HUDCanvas/SafeArea");
        Transform* t = safeArea ? safeArea->transform().Find(path) : nullptr;  // hidden parts too
        EXPECT_NE(t, nullptr) << path;
        return t ? RectTransform::ComputePlacement(t->object()).rect : UiRect{};
    }
};

TEST_F(LevelUISceneTest, EveryPartOfTheDisplayIsInTheScene) {
    ASSERT_NE(EnterLevel(), nullptr);
    const LevelUI* hud = engine().FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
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
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->IsInState("Dormant"));
    EXPECT_EQ(LevelUI::TutorialMovementGraphic(), hud->_tutorialMovementGraphic.Get());
    EXPECT_FALSE(hud->m_xSpecialAbilityContainer->activeSelf()) << "no panel outside slow motion";
    EXPECT_FALSE(hud->_skipTutorialPopup->IsShown());
    // The weapon icons show the weapon image data's pictures.
    for (const UiImage* icon :
         {hud->_equippedGuns.Get(), hud->_equippedMissiles.Get(), hud->_equippedBombs.Get()}) {
        EXPECT_EQ(icon->sprite.rfind("Weapons/", 0), 0u) << icon->name();
        EXPECT_TRUE(icon->shapes.empty()) << icon->name();
    }
}

// The parts that stay on screen, laid out on phone and tablet screens: inside the safe-area margin,
// never on top of each other, and clear of the ship wherever steering can put it (its drawn model
// over the whole band, the right-hand and left-hand limits included).
TEST_F(LevelUISceneTest, LayoutKeepsToTheSafeAreaAndClearOfTheShip) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(UiSystem::Current(), nullptr);
    const char* parts[] = {"Distance",     "Shield",       "SlowMotion",       "Ammo",
                           "GunIcon",      "MissileIcon",  "BombIcon",         "Coins",
                           "Settings",     "Multiplier",   "Magnet",           "ChallengeBanner",
                           "AbilityPanel", "SkipTutorial", "SlowMotionButton", "FireButton"};
    // Parts that a flying ship must never pass under.
    const char* controls[] = {"SlowMotionButton",  "FireButton",           "AbilityPanel",
                              "AbilityPanel/Bomb", "AbilityPanel/Missile", "AbilityPanel/Airstrike"};
    const Aabb model = RenderedExtent(ship->object());
    const float shipY = ship->transform().position().y;
    const float cameraZ = FollowCamera::MainCamera()->transform().position().z;
    const Camera& camera = *FollowCamera::MainCamera()->GetComponent<Camera>();
    constexpr float kSideMargin = 40.f, kTopMargin = 24.f;  // canvas units
    using Band = PlayerMovePanRecognizer;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const Vec2 screen = shape.pixels;
        UseScreen(screen);
        std::vector<std::pair<const char*, UiRect>> rects;
        for (const char* name : parts) {
            const UiRect r = PartRect(name);
            Transform* t = engine().Find("HUDCanvas/SafeArea")->transform().Find(name);
            const float unit = RectTransform::ComputePlacement(t->object()).pixelsPerUnit.y;
            EXPECT_GE(r.x, kSideMargin * unit) << name;
            EXPECT_LE(r.x + r.width, screen.x - kSideMargin * unit) << name;
            EXPECT_LE(r.y + r.height, screen.y - kTopMargin * unit) << name;
            EXPECT_GE(r.y, 0) << name;
            for (const auto& [other, o2] : rects) EXPECT_TRUE(Apart(r, o2)) << name << " overlaps " << other;
            rects.emplace_back(name, r);
        }
        for (const char* control : controls) {
            const UiRect c = PartRect(control);
            int under = 0;
            for (float x = Band::kMinX; x <= Band::kMaxX + 1e-3f; x += 0.5f)
                for (float ahead = Band::kMinZAheadOfCamera; ahead <= Band::kMaxZAheadOfCamera + 1e-3f;
                     ahead += 0.5f) {
                    const Vec3 at(x, shipY, cameraZ + ahead);
                    const auto box = ScreenBox(camera, Aabb{at + model.min, at + model.max});
                    if (box && !Apart(*box, c)) ++under;
                }
            EXPECT_EQ(under, 0) << "the ship slides under " << control;
        }
    }
}

// The counters along the top never cover a target: a target's marker, drawn round any enemy,
// switch or silo the levels place (on the ground up to 12 units either side of the middle,
// saucers up to 4 units high over the 18-unit lane), anywhere ahead of the ship in the picture,
// stays clear of every counter of the top band.
TEST_F(LevelUISceneTest, TheTopBandNeverHidesATargetMarker) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    Object* holder = engine().CreateObject("Measured marker");
    holder->SetActive(false);
    Object* marker =
        Instantiate("Effects/TargetMarker", Vec3(0, -500, 0), Quat(1, 0, 0, 0), &holder->transform());
    ASSERT_NE(marker, nullptr);
    const Aabb extent = RenderedExtent(*marker);
    ASSERT_LT(extent.min.x, extent.max.x);
    const char* counters[] = {"Shield",     "Shield/Label", "SlowMotion",  "SlowMotion/Label", "Ammo",
                              "Ammo/Label", "GunIcon",      "MissileIcon", "BombIcon",         "Coins",
                              "Settings",   "Multiplier",   "Magnet",      "Distance"};
    const Camera& camera = *FollowCamera::MainCamera()->GetComponent<Camera>();
    const float shipZ = ship->transform().position().z;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        UseScreen(shape.pixels);
        int seen = 0;
        struct Spread {
            float halfWidth, height;
        };
        for (const Spread& spread : {Spread{12, 0}, Spread{9, 4}})
            for (float x = -spread.halfWidth; x <= spread.halfWidth + 1e-3f; x += 1.5f)
                for (float z = shipZ; z < shipZ + 80; z += 1) {
                    const Vec3 at(x, spread.height, z);
                    const auto box = ScreenBox(camera, Aabb{at + extent.min, at + extent.max});
                    if (!box || box->y > shape.pixels.y || box->x > shape.pixels.x || box->xMax() < 0)
                        continue;
                    ++seen;
                    for (const char* counter : counters)
                        EXPECT_TRUE(Apart(*box, PartRect(counter)))
                            << counter << " covers a marker at x " << x << ", y " << spread.height << ", "
                            << z - shipZ << " ahead";
                }
        EXPECT_GT(seen, 100);
    }
    engine().Destroy(holder);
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
    for (const Phone& p : {Phone{{2400, 1080}, 400}, Phone{{3200, 1440}, 560}, Phone{{1600, 720}, 270},
                           Phone{{2340, 1080}, 480}}) {
        ui->SetScreenSize(p.pixels);
        ui->Layout();
        const UiRect& r = hud->m_xFireButton->GetComponent<RectTransform>()->screenRect();
        const float pixelsPerMm = p.dpi / 25.4f;
        EXPECT_GE(std::min(r.width, r.height) / pixelsPerMm, 9.f) << p.pixels.x << "x" << p.pixels.y;
        // The other controls a thumb presses mid-flight: the slow motion and the abilities.
        for (const Button* b : {hud->m_xSlowMotionButton.Get(), hud->m_xBombButton.Get(),
                                hud->m_xMissileButton.Get(), hud->m_xAirstrikeButton.Get()}) {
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
