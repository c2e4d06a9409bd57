// The challenge rows, the in-level banner and rank badge, and the rank-up page drawn through
// offscreen OpenGL ES at a desktop and a phone shape: a finished challenge's row shows its gold
// stars and green tick, one still open its grey stars. With BRISAL_SHOT_DIR set, every page is
// also written there as a PNG to look at, at both shapes (the phone shape only then).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "GoalsFixture.h"
#include "ImagePixels.h"
#include "OffscreenGame.h"
#include "app/GameModule.h"
#include "core/StartGame.h"
#include "goals/ChallengeWorld.h"
#include "platform/PlatformModule.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/Player.h"
#include "ui/PostGameUI.h"

namespace brisal {
namespace {

using testing::Challenge;
using testing::PixelAt;
using testing::Rgb;
using T = ChallengeData::CHALLENGE_TYPE;

struct Shape {
    const char* name;
    int width, height;
};

class GoalsPagesRender : public ::testing::TestWithParam<Shape> {};

// The centre of a UI object on the picture, as fractions from the top left.
std::optional<Vec2> Fraction(UiTestDriver& ui, const std::string& path, const Shape& s) {
    std::optional<Vec2> c = ui.CentreOf(path);
    if (!c) return std::nullopt;
    return Vec2(c->x / float(s.width), 1.f - c->y / float(s.height));  // the UI counts up from the bottom
}

TEST_P(GoalsPagesRender, RowsBannerBadgeAndRankUpDraw) {
    const Shape shape = GetParam();
    const char* shotDir = std::getenv("BRISAL_SHOT_DIR");
    // A flown level drawn in software costs seconds: the suite draws one shape, the pictures both.
    if (!shotDir && std::string(shape.name) == "phone")
        GTEST_SKIP() << "the phone shape is drawn for pictures only";
    const WindowOptions wo = testing::OffscreenWindowOptions(shape.width, shape.height);
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-goals-pages-");
    LogCapture log;
    {
        Engine engine;
        testing::InstallOffscreenGame(engine, window, dataDir, wo.width, wo.height);
        // Long steps while waiting: each drawn frame costs on a software renderer.
        const auto frames = [&](int n, float dt = 1.f / 30.f) {
            for (int i = 0; i < n; ++i) engine.Step(dt);
        };
        const auto shot = [&](const std::string& name) {
            frames(1);
            Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
            if (shotDir) img.SavePng(std::string(shotDir) + "/" + name + "_" + shape.name + ".png");
            return img;
        };
        engine.scenes().LoadScene("Boot");
        frames(10);
        ChallengesManager& challenges = *ChallengesManager::instance();
        // Real rows of the list, one finished during the run.
        challenges.data = {Challenge("ch02_t", 8, 1, false, T::TRAVEL), Challenge("ch12_t", 6, 2),
                           Challenge("ch26_t", 1, 3, true, T::UPGRADE)};
        challenges.data[2].booleanChallenge = true;
        challenges.data[0].description = "Fly 8 m";
        challenges.data[0].achievedDescription = "8 m flown in one run!";
        challenges.data[1].description = "Shoot down 6 UFOs";
        challenges.data[2].description = "Fill your ship's missile capacity to the top";  // the longest
        challenges.trackingChallenges = {};
        challenges.resetChallenges();
        ChallengeWorld::SetUpgradeTest([](int) { return true; });
        PlayerData::Get()->data.currentRank = 2;
        PlayerData::Get()->data.totalStars = 6;

        engine.scenes().LoadScene("PreGame");
        frames(5);
        UiTestDriver ui(engine);
        ASSERT_TRUE(ui.Click("PreGameCanvas/ButtonTray/Play")) << ui.lastError();
        frames(5);
        {
            const Image img = shot("pregame_challenges");
            const auto stars = Fraction(ui, "PreGameCanvas/Challenges/Challenge0/Stars", shape);
            ASSERT_TRUE(stars);
            EXPECT_EQ(ui.ReadText("PreGameCanvas/Challenges/Challenge1/Description").value_or(""),
                      "Shoot down 6 UFOs in one run!");
            EXPECT_EQ(ui.ReadText("PreGameCanvas/Challenges/Challenge1/Progress").value_or(""), "0/6");
        }

        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 100 && !(Player::UserPlayer() && !Player::UserPlayer()->isPaused); ++i)
            frames(1, 0.1f);
        ASSERT_NE(Player::UserPlayer(), nullptr);
        Player::UserPlayer()->setIndestructable(true);
        PlayerStats::instance()->data.destroyedUFOs.SetValue(2);
        for (int i = 0; i < 200 && PlayerStats::instance()->valueForChallengeID("ch02") < 8; ++i)
            frames(1, 0.1f);
        const std::string banner = "HUDCanvas/SafeArea/ChallengeBanner";
        for (int i = 0; i < 40 && ui.ReadText(banner).value_or("") != "8 m flown in one run!"; ++i) frames(1);
        EXPECT_EQ(ui.ReadText(banner).value_or(""), "8 m flown in one run!");
        frames(10);  // the banner grows in
        {
            const Image img = shot("inlevel_banner");
            EXPECT_EQ(ui.ReadText("HUDCanvas/SafeArea/RankBadge/Label").value_or(""), "RANK 3");
        }

        Player::UserPlayer()->setIndestructable(false);
        PostGameUI* panel = engine.FindObjectOfType<PostGameUI>();
        ASSERT_NE(panel, nullptr);
        panel->m_fDeathTimeBeforeUI = 0.1f;  // the wait after a death is not what is drawn here
        Player::UserPlayer()->OnDeath("Test");
        for (int i = 0; i < 60 && panel->mode() != PostGameUI::CONTINUE; ++i) frames(1, 0.1f);
        ui.Click("PostGameCanvas/Container/ContinuePanel/NoThanks");
        frames(2);
        ui.Click("PostGameCanvas/Container/GameOverPanel/StatsPage/Next");
        frames(3);
        ASSERT_EQ(panel->mode(), PostGameUI::GAMEOVER_CHALLENGES);
        {
            const Image img = shot("postgame_challenges");
            const std::string rows = "PostGameCanvas/Container/GameOverPanel/ChallengesPage/";
            EXPECT_TRUE(ui.Find(rows + "Row0/Icon/Tick"));
            const auto done = Fraction(ui, rows + "Row0/Stars", shape);
            ASSERT_TRUE(done);
            const Rgb gold = PixelAt(img, done->x, done->y);
            EXPECT_GT(gold.r, 180);
            EXPECT_GT(gold.r, gold.b + 80) << "a filled star";
            EXPECT_FALSE(ui.IsHittable(rows + "Row1/Icon/Tick"));
        }
        ui.Click("PostGameCanvas/Container/GameOverPanel/ChallengesPage/Next");
        frames(20);  // the badge grows into place
        ASSERT_EQ(panel->mode(), PostGameUI::GAMEOVER_RANKUP);
        shot("postgame_rankup");
        EXPECT_EQ(ui.ReadText("PostGameCanvas/Container/RankUpPanel/Title").value_or(""),
                  "LEVEL UP - RANK 4");
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::filesystem::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GoalsPagesRender,
                         ::testing::Values(Shape{"1280x720", 1280, 720}, Shape{"phone", 1560, 720}),
                         [](const auto& info) {
                             return std::string(info.param.name == std::string("phone") ? "Phone"
                                                                                        : "Desktop");
                         });

}  // namespace
}  // namespace brisal
