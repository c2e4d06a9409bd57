// The settings overlay's keys panel drawn through offscreen OpenGL ES at 1280x720 and on a wide
// phone shape (the overlay with its KEYS button, then the panel): every row's key button on the screen and on
// the panel's own face, and the waiting row. With BRISAL_SHOT_DIR set, each state is also written there as a
// PNG to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/KeyBindings.h"
#include "ui/SettingsUI.h"

namespace brisal {
namespace {

struct Shape {
    const char* name;
    int width, height;
};

class KeysPanelRender : public ::testing::TestWithParam<Shape> {};

TEST_P(KeysPanelRender, EveryRowShowsOnThePanel) {
    const Shape shape = GetParam();
    const WindowOptions wo = testing::OffscreenWindowOptions(shape.width, shape.height);
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-keys-panel-");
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
        SettingsUI::OnSettingsButtonPressed("MainMenu", {});
        frames(3);
        UiTestDriver ui(engine);
        const auto shot = [&](const std::string& name) {
            frames(1);
            Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
            if (shotDir) img.SavePng(std::string(shotDir) + "/settings-" + name + "-" + shape.name + ".png");
            return img;
        };
        shot("overlay");
        ASSERT_TRUE(ui.Click("SettingsCanvas/Panel/KeysButton")) << ui.lastError();
        const Image img = shot("keys");
        for (int i = 0; i < KeyBindings::kActionCount; ++i) {
            const std::string row = std::string(KeyBindings::PreferenceKey(KeyAction(i))).substr(4);
            SCOPED_TRACE(row);
            EXPECT_TRUE(ui.IsHittable("SettingsCanvas/KeysPanel/Rows/" + row + "/Key")) << ui.lastError();
            const auto pad = ui.CentreOf("SettingsCanvas/KeysPanel/Rows/" + row + "/Pad");
            ASSERT_TRUE(pad);
            EXPECT_GT(pad->x, 0.f);
            EXPECT_LT(pad->x, float(shape.width));
        }
        // Between the two columns, on the panel's dark blue face.
        const testing::Rgb face = testing::PixelAt(img, 0.5f, 0.5f);
        EXPECT_LT(face.r, 60);
        EXPECT_GT(face.b, face.r);
        ASSERT_TRUE(ui.Click("SettingsCanvas/KeysPanel/Rows/Fire/Key"));
        shot("keys-waiting");
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::filesystem::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeysPanelRender,
                         ::testing::Values(Shape{"1280x720", 1280, 720}, Shape{"1560x720", 1560, 720}),
                         [](const auto& info) {
                             return std::string(info.param.name) == "1280x720" ? std::string("Desktop")
                                                                               : std::string("Phone");
                         });

}  // namespace
}  // namespace brisal
