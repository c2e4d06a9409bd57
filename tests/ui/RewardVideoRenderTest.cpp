// The game's own rewarded video drawn through offscreen OpenGL ES over the hangar, at 1280x720 and
// on a landscape phone shape: the sky of the fly-over fills the screen and the close control shows
// at the top right. With BRISAL_SHOT_DIR set, each shape is also written there as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "ImagePixels.h"
#include "OffscreenGame.h"
#include "app/GameModule.h"
#include "goals/GameCenter.h"
#include "goals/LocalGamesService.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/StorageModule.h"
#include "tutorial/TutorialManager.h"
#include "ui/AdsForCoins.h"
#include "ui/GamesServiceUI.h"
#include "ui/GenericPopupUI.h"
#include "ui/RateApp.h"
#include "ui/RewardVideoUI.h"

namespace brisal {
namespace {

// Runs each test once per Shape: it makes an offscreen window, installs the game in a fresh
// Engine, loads Boot and then Hangar, opens screens over the hangar and reads back the drawn
// pixels. A screen shows in the pixels only after frames have been stepped, so each opening is
// followed by a few. The Engine lives in an inner block, so it is gone before the data folder it
// was given is deleted.
struct Shape {
    // Ends both the test's name and the picture's file name, so it must be unique and made of
    // letters, digits or underscores, as gtest asks of parameter names.
    const char* name;
    int width, height;
};

class RewardVideoRender : public ::testing::TestWithParam<Shape> {};

TEST_P(RewardVideoRender, TheFlyOverCoversTheScreenWithItsCloseControl) {
    const Shape shape = GetParam();
    const WindowOptions wo = testing::OffscreenWindowOptions(shape.width, shape.height);
    Window window(wo);
    // GTEST_SKIP returns from the test at once. It stands before the temporary folder is made, so
    // a skipped run leaves nothing to delete.
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-reward-video-");
    LogCapture log;
    {
        Engine engine;
        testing::InstallOffscreenGame(engine, window, dataDir, wo.width, wo.height);
        // Steps in fixed thirtieths of a second, so waits are counted in game time: 40 frames are
        // about 1.33 s and 200 about 6.67 s.
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Step(1.f / 30.f);
        };
        engine.scenes().LoadScene("Boot");
        frames(10);
        engine.scenes().LoadScene("Hangar");
        frames(3);
        // Starts as Failed so that the Finished check below can pass only once the callback has
        // run.
        ShowResult result = ShowResult::Failed;
        ASSERT_TRUE(RewardVideoUI::Play([&](ShowResult r) { result = r; }));
        frames(40);  // part-way through the countdown
        Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
        if (const char* dir = std::getenv("BRISAL_SHOT_DIR"))
            img.SavePng(std::string(dir) + "/reward-video-" + shape.name + ".png");
        const auto sky = testing::PixelAt(img, 0.5f, 0.3f);
        EXPECT_GT(sky.b, sky.r) << "the sky fills the top";
        // The control's place is given in units of a 1080-high layout, 120 from the right edge and
        // 155 from the top. At 1280x720 that is 80 pixels from the right, so x = 1 - 80/1280 =
        // 0.9375; at 1560 wide the same 80 pixels give about 0.949.
        const auto close = testing::PixelAt(img, 1.f - 120.f * wo.height / 1080.f / wo.width, 155.f / 1080.f);
        // The margin of 60 keeps a nearly grey pixel from passing as red.
        EXPECT_GT(close.r, close.b + 60) << "the red close control at the top right";
        // With the 40 frames above this makes 240, or 8 s, within which the video must end by
        // itself.
        frames(200);
        EXPECT_EQ(result, ShowResult::Finished);
        // What a watched coins video announces.
        GenericPopupUI* popup = AdRewardPopup(kCoinsPopup);
        ASSERT_NE(popup, nullptr);
        popup->Activate1Arg(nullptr, nullptr, "100");
        frames(2);
        Image shown = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
        // No pixel of this picture is checked; it is only saved.
        if (const char* dir = std::getenv("BRISAL_SHOT_DIR"))
            shown.SavePng(std::string(dir) + "/ad-coins-popup-" + shape.name + ".png");
    }
    // With an error code, remove_all reports a failure there instead of throwing, so a file that
    // can't be deleted does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// The leaderboard with a few runs, the achievement list with one completed and the rate dialog,
// over the hangar.
TEST_P(RewardVideoRender, TheLeaderboardAndAchievementScreensDrawTheirRows) {
    const Shape shape = GetParam();
    const WindowOptions wo = testing::OffscreenWindowOptions(shape.width, shape.height);
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-games-screens-");
    LogCapture log;
    {
        Engine engine;
        testing::InstallOffscreenGame(engine, window, dataDir, wo.width, wo.height);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Step(1.f / 30.f);
        };
        // The service keeps its file in this test's own temporary folder, so the scores of one
        // shape do not show up in the other.
        GameCenter::SetDefaultService(std::make_shared<LocalGamesService>(
            dataDir + "/" + kGamesServiceFile, LocalGamesService::LoadDescriptions()));
        GamesServiceUI::Install();
        // A returning player: the rate dialog is never asked during the lesson.
        TutorialManager::SkipTutorialsAtStart(true);
        engine.scenes().LoadScene("Boot");
        frames(10);
        for (std::int64_t s : {1842, 1210, 977, 640, 233}) GameCenter::ReportScore(s, "leaderboard_woods");
        GameCenter::CompleteChallenge(std::string("brisal.promoted"));
        engine.scenes().LoadScene("Hangar");
        frames(4);
        // Reads what was drawn last, so frames must be stepped before it is called. The image is
        // returned for checks and saved only when the folder is set.
        const auto shoot = [&](const char* name) {
            Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
            if (const char* dir = std::getenv("BRISAL_SHOT_DIR"))
                img.SavePng(std::string(dir) + "/" + name + "-" + shape.name + ".png");
            return img;
        };
        GameCenter::ShowLeaderboards("Hangar");
        frames(3);
        ASSERT_NE(GamesServiceUI::Current(), nullptr);
        const auto panel = testing::PixelAt(shoot("leaderboards"), 0.5f, 0.5f);
        EXPECT_LT(panel.r, 90) << "the dark panel covers the middle";
        // Closed before the next screen is asked for; otherwise the leaderboard, still open, could
        // satisfy the check of Current() below.
        GamesServiceUI::Current()->Close();
        frames(2);
        GameCenter::ShowAchievements("Hangar");
        frames(3);
        ASSERT_NE(GamesServiceUI::Current(), nullptr);
        shoot("achievements");
        GamesServiceUI::Current()->Close();
        frames(2);
        ASSERT_TRUE(RateApp::TryRateApp(RateApp::RequestPlacement::Debug));
        frames(2);
        shoot("rate-app");
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// Both shapes are 720 high, so only the width differs: about 1.78 to 1 against 2.17 to 1.
INSTANTIATE_TEST_SUITE_P(Shapes, RewardVideoRender,
                         ::testing::Values(Shape{"Desktop", 1280, 720}, Shape{"Phone", 1560, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisal
