// The hangar's pages drawn through offscreen OpenGL ES at 1280x720 and on two phone shapes: the
// main view with the starter ship, a locked ship, the three upgrade pages and the confirmation
// popup, then the pre-game's level row, a locked level and its challenges page. With BRISAL_SHOT_DIR set,
// every page is also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "EngineFixture.h"
#include "ImagePixels.h"
#include "OffscreenGame.h"
#include "app/GameModule.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/HangarUI.h"
#include "ui/PreGameUI.h"

namespace brisal {
namespace {

using testing::PixelAt;
using testing::Rgb;

struct Shape {
    const char* name;
    int width, height;
};

class HangarPagesRender : public ::testing::TestWithParam<Shape> {};

TEST_P(HangarPagesRender, EachPageDrawsItsControls) {
    const Shape shape = GetParam();
    const WindowOptions wo = testing::OffscreenWindowOptions(shape.width, shape.height);
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-hangar-pages-");
    const char* shotDir = std::getenv("BRISAL_SHOT_DIR");
    LogCapture log;
    {
        Engine engine;
        testing::InstallOffscreenGame(engine, window, dataDir, wo.width, wo.height);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Step(1.f / 30.f);
        };
        engine.scenes().LoadScene("Boot");
        frames(10);
        SaveDataManager::SetInitialCoins(1000);
        engine.scenes().LoadScene("Hangar");
        frames(3);
        HangarUI* hangar = HangarUI::Current();
        ASSERT_NE(hangar, nullptr);
        UiTestDriver ui(engine);
        const auto shot = [&](const std::string& name) {
            frames(1);
            Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
            if (shotDir) img.SavePng(std::string(shotDir) + "/hangar-" + name + "-" + shape.name + ".png");
            return img;
        };
        struct Page {
            const char* name;
            std::function<void()> enter;
            const char* green;  // a purchase button that the 1000 coins cover, or null
        };
        const Page pages[] = {
            {"main", [] {}, nullptr},
            {"equip", [&] { hangar->OnUpgradeButtonClicked(); }, "HangarCanvas/UpgradeView/Equip/Shield/Buy"},
            {"guns", [&] { hangar->OnGunsButtonClicked(); }, "HangarCanvas/UpgradeView/Guns/GunLevel/Buy"},
            {"bombs", [&] { hangar->OnBombsMissilesButtonClicked(); },
             "HangarCanvas/UpgradeView/BombsMissiles/Bomb/Buy"},
            {"popup", [&] { ui.Click("HangarCanvas/UpgradeView/BombsMissiles/Bomb/Buy"); }, nullptr},
            {"locked",
             [&] {
                 ui.Click("HangarCanvas/ConfirmPopup/Panel/Cancel");
                 hangar->OnBackButtonClicked();
                 hangar->OnShipChangeButtonClicked(+1);
             },
             nullptr},
        };
        for (const Page& p : pages) {
            SCOPED_TRACE(p.name);
            p.enter();
            const Image img = shot(p.name);
            if (!p.green) continue;
            const auto centre = ui.CentreOf(p.green);
            ASSERT_TRUE(centre);
            // Right of the price, on the button's own face.
            const Rgb button = PixelAt(
                img, (centre->x + 100.f * std::min(shape.width / 1920.f, shape.height / 1080.f)) / img.width,
                1.f - centre->y / img.height);
            EXPECT_GT(button.g, button.r + 40) << "an affordable price is green";
        }
        // The pre-game pages: the level row, a locked level and the challenges page.
        engine.scenes().LoadScene("PreGame");
        frames(3);
        PreGameUI* pregame = PreGameUI::Current();
        ASSERT_NE(pregame, nullptr);
        shot("pregame-levels");
        pregame->OnLevelChangeButtonClicked(+1);
        pregame->SetMode(PreGameUI::PreGameMode::LEVEL_SELECT);  // the row jumps to its card
        shot("pregame-locked");
        pregame->OnLevelChangeButtonClicked(-1);
        pregame->OnPlayButtonClicked();
        shot("pregame-challenges");
        EXPECT_EQ(pregame->mode(), PreGameUI::PreGameMode::CHALLENGES);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::filesystem::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HangarPagesRender,
                         ::testing::Values(Shape{"1280x720", 1280, 720}, Shape{"phone19x9", 1520, 720},
                                           Shape{"tablet4x3", 1024, 768}),
                         [](const auto& info) {
                             return std::string(info.param.name).substr(0, 5) == "1280x"
                                        ? std::string("Desktop")
                                    : std::string(info.param.name).substr(0, 5) == "phone"
                                        ? std::string("Phone")
                                        : std::string("Tablet");
                         });

}  // namespace
}  // namespace brisal
