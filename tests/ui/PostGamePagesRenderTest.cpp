// The post-game pages drawn through offscreen OpenGL ES over the level: each page covers the
// middle of the screen with its panel and its buttons keep their colours; the coin offer greys
// while the bank is short of it. With BRISAL_SHOT_DIR
// set, every page is also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "ImagePixels.h"
#include "OffscreenGame.h"
#include "app/GameModule.h"
#include "core/StartGame.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/Player.h"
#include "ui/PostGameUI.h"

namespace brisal {
namespace {

using testing::PixelAt;
using testing::Rgb;

TEST(PostGamePagesRender, EachPageDrawsItsPanelOverTheLevel) {
    const WindowOptions wo = testing::OffscreenWindowOptions(1280, 720);
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-pages-");
    const char* shotDir = std::getenv("BRISAL_SHOT_DIR");
    LogCapture log;
    {
        Engine engine;
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(engine, dataDir);
        PlatformSetup setup;  // headless: no sound
        setup.window = &window;
        InstallPlatformSystems(engine, setup);
        InstallGameLayers(engine);
        SetScreenSize(engine, wo.width, wo.height);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Step(1.f / 30.f);
        };
        engine.scenes().LoadScene("Boot");
        frames(10);
        SaveDataManager::AddCoins(40, "Test");  // short of a continue at first
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 300 && !(Player::UserPlayer() && !Player::UserPlayer()->isPaused); ++i) frames(1);
        ASSERT_NE(Player::UserPlayer(), nullptr);
        frames(45);
        Player::UserPlayer()->m_iCarriedCoins = 23;
        Player::UserPlayer()->OnDeath("Test");
        PostGameUI* panel = engine.FindObjectOfType<PostGameUI>();
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 200 && panel->mode() != PostGameUI::CONTINUE; ++i) frames(1);
        frames(2);

        UiTestDriver ui(engine);
        const auto shot = [&](const char* name) {
            frames(1);
            Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
            if (shotDir) img.SavePng(std::string(shotDir) + "/" + name + ".png");
            return img;
        };
        // Short of the price, the coin offer is grey with the price in red; once the bank holds
        // enough it is green again.
        {
            const Image img = shot("continue-short");
            const Rgb grey = PixelAt(img, 0.39f, 0.69f);  // a bare part of the offer, alone on the row
            EXPECT_LT(std::abs(grey.r - grey.g) + std::abs(grey.g - grey.b), 60) << "a grey offer";
            EXPECT_GT(grey.r + grey.g + grey.b, 200) << "lighter than the panel round it";
            SaveDataManager::AddCoins(760, "Test");
            panel->SetMode(PostGameUI::CONTINUE);
        }
        struct Page {
            const char* name;
            std::function<void()> enter;
            float buttonX, buttonY;  // a bare part of the page's green control, as fractions of the screen
                                     // from the top left
        };
        const Page pages[] = {
            {"continue", [] {}, 0.615f, 0.64f},
            {"coin-popup", [&] { ui.Click("PostGameCanvas/Container/ContinuePanel/CoinsContinue"); }, 0.29f,
             0.66f},
            {"stats",
             [&] {
                 ui.Click("PostGameCanvas/CoinConfirmationPopup/Panel/Cancel");
                 ui.Click("PostGameCanvas/Container/ContinuePanel/NoThanks");
             },
             0.41f, 0.63f},
            {"challenges", [&] { ui.Click("PostGameCanvas/Container/GameOverPanel/StatsPage/Next"); }, 0.41f,
             0.63f},
            {"rank-up",
             [&] {
                 PlayerData::Get()->data.totalStars = 5;
                 ui.Click("PostGameCanvas/Container/GameOverPanel/ChallengesPage/Next");
             },
             0.41f, 0.75f},
        };
        for (const Page& p : pages) {
            SCOPED_TRACE(p.name);
            p.enter();
            const Image img = shot(p.name);
            // Every page's panel is dark blue, seen left of the middle where the 3D view would be.
            const Rgb panelColour = PixelAt(img, 0.235f, 0.5f);
            EXPECT_LT(panelColour.r + panelColour.g + panelColour.b, 200)
                << "the view is covered by a dark panel";
            EXPECT_GE(panelColour.b, panelColour.r);
            const Rgb button = PixelAt(img, p.buttonX, p.buttonY);
            EXPECT_GT(button.g, button.r + 40) << "the green control at its place";
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace brisal
