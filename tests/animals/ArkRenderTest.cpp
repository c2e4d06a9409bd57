// The Ark drawn through offscreen OpenGL ES over the hangar: the stage camera's picture shows the
// turning model in the middle of the screen, a rescued species in its colours and one not rescued
// as a dark silhouette, at a desktop and a phone shape. With BRISAL_SHOT_DIR set, each picture is
// also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "ImagePixels.h"
#include "OffscreenGame.h"
#include "animals/AnimalsUI.h"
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
#include "tutorial/TutorialManager.h"
#include "ui/HangarUI.h"

namespace brisal {
namespace {

using testing::PixelAt;
using testing::Rgb;

bool Dark(Rgb c) {
    return c.r + c.g + c.b < 70;
}

class ArkRender : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ArkRender, RescuedSpeciesInColourAndTheOthersAsSilhouettes) {
    const auto [width, height] = GetParam();
    const WindowOptions wo = testing::OffscreenWindowOptions(width, height);
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";
    const std::string dataDir = testing::MakeTempDir("brisal-ark-");
    const char* shotDir = std::getenv("BRISAL_SHOT_DIR");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    LogCapture log;
    Engine engine;
    testing::InstallOffscreenGame(engine, window, dataDir, width, height);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 30.f);
    };
    const auto shot = [&](const std::string& name) {
        frames(1);
        Image img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
        if (shotDir) img.SavePng(std::string(shotDir) + "/" + name + "-" + size + ".png");
        return img;
    };
    engine.scenes().LoadScene("Boot");
    frames(10);
    TutorialManager::SkipAllTutorials();
    SaveDataManager::OnAnimalRescued("cow");
    engine.scenes().LoadScene("Hangar");
    frames(3);
    ASSERT_NE(HangarUI::Current(), nullptr);
    HangarUI::Current()->OnShowAnimalsButtonClicked();
    frames(20);
    UiTestDriver ui(engine);
    EXPECT_EQ(ui.ReadText("AnimalsCanvas/AnimalTitle"), "Cow");
    const Image rescued = shot("ark-rescued");
    ASSERT_TRUE(ui.Click("AnimalsCanvas/RightButton")) << ui.lastError();
    frames(20);
    EXPECT_EQ(ui.ReadText("AnimalsCanvas/AnimalTitle"), "Animal not rescued");
    const Image locked = shot("ark-locked");
    ASSERT_TRUE(ui.Click("AnimalsCanvas/LevelButtons/generator_3")) << ui.lastError();
    frames(20);
    shot("ark-alien-world");
    // The silhouette fills the middle of the stage with near-black; the cow there is mostly its
    // light coat, with a few black patches.
    const auto dark = [](const Image& img) {
        int n = 0;
        for (float y = 0.3f; y <= 0.6f; y += 0.01f)
            for (float x = 0.4f; x <= 0.56f; x += 0.01f) n += Dark(PixelAt(img, x, y));
        return n;
    };
    EXPECT_GT(dark(locked), 2 * dark(rescued) + 10) << dark(locked) << " " << dark(rescued);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ArkRender, ::testing::Values(std::pair{1280, 720}, std::pair{1560, 720}),
                         [](const auto& info) { return info.param.first == 1280 ? "Desktop" : "Phone"; });

}  // namespace
}  // namespace brisal
