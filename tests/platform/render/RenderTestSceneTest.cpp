// Renders the RenderTest demo scene through offscreen OpenGL ES and checks the picture.

#include <gtest/gtest.h>

#include <set>

#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace brisal {
namespace {

struct Rgb {
    int r, g, b;
};

// Takes y from the top while the image counts rows from the bottom, so y = 20 in a 720 high image
// reads row 699. Red sits in the highest byte and alpha in the lowest, which is left out.
Rgb At(const Image& img, int x, int yFromTop) {
    const std::uint32_t p = img.PixelRgba(x, img.height - 1 - yFromTop);
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};
}

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST(RenderTestScene, OffscreenFrameShowsTheSceneAndItsPanel) {
    WindowOptions wo;
    wo.offscreen = true;
    wo.width = 1280;
    wo.height = 720;
    Window window(wo);
    if (!window.HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES context on this machine";

    LogCapture log;
    Image img;
    {
        // The inner block ends the engine while the window it was given still exists; the image is
        // declared outside so that it outlives both steps.
        Engine engine;
        RegisterPlatformTypes();
        PlatformSetup setup;  // headless: no sound
        setup.window = &window;
        InstallPlatformSystems(engine, setup);
        engine.scenes().LoadScene("RenderTest");
        // Fixed steps give the same scene time, a sixth of a second, however fast the machine is.
        for (int i = 0; i < 10; ++i) engine.Step(1.f / 60.f);
        img = engine.GetSystem<RenderSystem>()->renderer().ReadPixels();
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Not blank: many distinct colours.
    std::set<std::uint32_t> colours;
    // Every 16th pixel both ways gives 80 x 45 = 3600 samples. The shift drops alpha, so pixels
    // that differ only there count as one colour.
    for (int y = 0; y < img.height; y += 16)
        for (int x = 0; x < img.width; x += 16) colours.insert(img.PixelRgba(x, y) >> 8);
    EXPECT_GT(colours.size(), 50u);

    ExpectNear(At(img, 640, 20), {0x6f, 0xa8, 0xdc}, 40, "sky is the camera's clear colour");
    const Rgb panel = At(img, 200, 690);
    EXPECT_LT(panel.r + panel.g + panel.b, 200) << "the dark UI panel covers the bottom-left";
    const Rgb play = At(img, 126, 512);
    EXPECT_GT(play.b, play.r + 40) << "the PLAY button is blue";
    const Rgb hangar = At(img, 300, 512);
    EXPECT_GT(hangar.r, hangar.b + 60) << "the HANGAR button is orange";
    const Rgb box = At(img, 300, 355);
    EXPECT_GT(box.r, box.g + 60) << "the red box stands left of centre";
}

}  // namespace
}  // namespace brisal
