// The daily-reward overlay and the fortune wheel drawn through offscreen OpenGL ES: the day on
// offer with its gold claim button, the reward popup, the countdown, the connection error, and the
// wheel mid-spin and after its prize, at a desktop and a phone shape. With BRISAL_SHOT_DIR set,
// each picture is also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "ImagePixels.h"
#include "OffscreenGame.h"
#include "app/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/WorldClock.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/FortuneWheel.h"
#include "platform/ui/UiTestDriver.h"
#include "rewards/DailyRewardsInitialise.h"
#include "rewards/DailyRewardsUI.h"
#include "rewards/FortuneWheelUI.h"
#include "tutorial/TutorialManager.h"
#include "ui/HangarUI.h"

namespace brisal {
namespace {

using testing::PixelAt;
using testing::Rgb;

// Strong red, fair green and little blue: (230, 170, 40) passes, while white fails because its
// blue is not below 90.
bool Gold(Rgb c) {
    return c.r > 190 && c.g > 120 && c.b < 90;
}

// The parameter is the window's width and height in pixels.
class RewardScreensRender : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RewardScreensRender, EachStateDrawsItsOwnLook) {
    const auto [width, height] = GetParam();
    const WindowOptions wo = testing::OffscreenWindowOptions(width, height);
    // The window is made once, outside the loop, and outlives both engines, which are only given a
    // pointer to it.
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-rewards-");
    const char* shotDir = std::getenv("BRISAL_SHOT_DIR");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Colours are sampled at fractions of the picture, and only for the 1280-wide shape. The other
    // shape still goes through the clicks, the text checks and the error log.
    const bool desktop = width == 1280;
    for (const bool trusted : {true, false}) {
        WorldClockSettings clock;
        clock.source = trusted ? WorldClockSource::Simulated : WorldClockSource::DeviceClock;
        WorldClock::Configure(clock);
        // Declared before the engine and so destroyed after it, which leaves the capture in place
        // while the engine shuts down.
        LogCapture log;
        Engine engine;
        RegisterPlatformTypes();
        RegisterGameTypes();
        // Storage has to be installed before Prefs() is used just below, and the stored time has
        // to be written before the boot scene loads.
        InstallStorage(engine, dataDir);
        // A device clock behind a time already seen gives no trusted time.
        if (!trusted)
            Prefs().SetString(WorldClock::kLatestSeenKey, std::to_string(WorldClock::kLatestUnix - 10));
        PlatformSetup setup;
        setup.window = &window;
        InstallPlatformSystems(engine, setup);
        InstallGameLayers(engine);
        SetScreenSize(engine, width, height);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Step(1.f / 30.f);
        };
        // Steps one more frame before reading the pixels, so the picture shows the state just set
        // up; that frame counts as 1/30 s of game time. A file is named like
        // daily-reward-error-1280x720.png.
        const auto shot = [&](const std::string& name) {
            frames(1);
            Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
            if (shotDir) img.SavePng(std::string(shotDir) + "/" + name + "-" + size + ".png");
            return img;
        };
        engine.scenes().LoadScene("Boot");
        frames(10);
        TutorialManager::SkipAllTutorials();
        engine.scenes().LoadScene("Hangar");
        frames(3);
        UiTestDriver ui(engine);
        ASSERT_NE(HangarUI::Current(), nullptr);
        HangarUI::Current()->OnDailyRewardButtonClicked();
        frames(3);
        if (!trusted) {
            const Image error = shot("daily-reward-error");
            // The error's red-brown panel in the middle; no claim button.
            const Rgb panel = PixelAt(error, 0.5f, 0.62f);
            if (desktop) {
                EXPECT_TRUE(panel.r > panel.b && panel.r < 120)
                    << panel.r << "," << panel.g << "," << panel.b;
            }
            EXPECT_FALSE(ui.IsHittable("DailyRewardsCanvas/MainPanel/ClaimButton"));
            // The pass without a trusted time ends here, so the claim, the wheel and the final log
            // check belong to the trusted pass alone.
            continue;
        }
        const Image available = shot("daily-reward-available");
        if (desktop) {
            EXPECT_TRUE(Gold(PixelAt(available, 0.5f, 0.889f))) << "the claim button";
        }
        ASSERT_TRUE(ui.Click("DailyRewardsCanvas/MainPanel/ClaimButton")) << ui.lastError();
        frames(8);
        shot("daily-reward-claimed");
        ASSERT_TRUE(ui.Click("DailyRewardsCanvas/RewardPopup/Panel/OkButton")) << ui.lastError();
        // With the 8 frames after the claim and one for each picture, 50 frames or about 1.7 s
        // have passed when the text is read. That is enough to take 24:00 down to 23:59.
        frames(40);
        const Image countdown = shot("daily-reward-countdown");
        if (desktop) {
            EXPECT_FALSE(Gold(PixelAt(countdown, 0.5f, 0.889f))) << "no claim button while counting down";
        }
        EXPECT_EQ(ui.ReadText("DailyRewardsCanvas/MainPanel/TimeText"), "23:59 until your next reward");

        engine.scenes().LoadScene("FortuneWheel");
        frames(3);
        shot("wheel-ready");
        ASSERT_TRUE(ui.Click("WheelCanvas/SpinButton")) << ui.lastError();
        // 25 frames are about 0.8 s, which leaves the wheel still turning for the picture.
        frames(25);
        shot("wheel-spinning");
        auto* wheelUi = engine.FindObjectOfType<FortuneWheelUI>();
        ASSERT_NE(wheelUi, nullptr);
        // The rest of the spin is not drawn: the wheel lands at once.
        ASSERT_NE(wheelUi->m_xWheelManager.Get(), nullptr);
        wheelUi->m_xWheelManager->Finish();
        // No frame is stepped after Finish, so the prize has to be banked within that call, not on
        // a later update.
        ASSERT_TRUE(wheelUi->PrizeBanked());
        frames(10);
        shot("wheel-prize");
        // The expected figure is read from the wheel's own total, so the check does not depend on
        // which prize comes up.
        EXPECT_EQ(ui.ReadText("WheelCanvas/Results/ResultText"),
                  std::to_string(FortuneWheelUI::CoinsThisLaunch()) + " coins");
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    // The clock's settings are static and outlive the engines, so the defaults are put back for
    // later tests.
    WorldClock::Configure({});
}

// Test names must be unique within a suite. Any width other than 1280 is named Phone, so a third
// shape needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Shapes, RewardScreensRender,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1560, 720}),
                         [](const auto& info) { return info.param.first == 1280 ? "Desktop" : "Phone"; });

}  // namespace
}  // namespace brisal
