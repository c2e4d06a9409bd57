/*
 * Runs the engine on small scenes written as JSON and checks what the render system gathers for
 * each frame: cameras, mesh items, ambient light and fog. The fixture loads a common scene and
 * steps it once. Tests then change assets or objects, step further frames and read the last frame
 * back. Others question the camera and the renderers directly, which works without a picture being
 * drawn.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace brisal {
namespace {

class RenderSystemTest : public testing::EngineTest {
protected:
    // The order matters: the base class comes first because the rest uses its engine, the types
    // are registered before a scene names them, and both assets are written before LoadScene reads
    // them. With a null second argument, buildFramesWhenNull is set so that lastFrame() has
    // content to check.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
        InstallRender(engine(), nullptr, 1280, 720).buildFramesWhenNull = true;
        WriteAsset("Materials/Rim", R"({"color": [1, 0, 0], "rimColor": [1, 1, 1, 1], "rimFresnel": 2.5})");
        WriteAsset("Scenes/Test", R"({
            "settings": {"ambient": [0.1, 0.2, 0.3], "fog": {"start": 10, "end": 50}},
            "objects": [
                {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
                {"name": "Ahead", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Materials/Rim"}]},
                {"name": "Behind", "position": [0, 0, -10], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "Materials/Rim"}]}
            ]})");
        engine().scenes().LoadScene("Test");
        // One frame has run before each test body, so a test can look up objects and the main
        // camera without stepping first.
        Frames(1);
    }
};

TEST_F(RenderSystemTest, FrameHoldsCamerasItemsAndSceneSettings) {
    Frames(1);
    const RenderFrame& f = Render().lastFrame();
    ASSERT_EQ(f.cameras.size(), 1u);
    // Both meshes are listed although one stands behind the camera, so the item list is not cut
    // down to the view.
    EXPECT_EQ(f.items.size(), 2u);
    EXPECT_NEAR(f.ambient.y, 0.2f, 1e-6f);
    // The scene gives only start and end for its fog, and that must still count as enabled.
    EXPECT_TRUE(f.fog.enabled);
    EXPECT_FLOAT_EQ(f.fog.end, 50.f);
    EXPECT_TRUE(log_.Errors().empty());
}

// A level's light rig brings its own air into the shared level scene, and takes it away again.
TEST_F(RenderSystemTest, AnActiveAtmosphereReplacesTheSceneAirAndTheMainSky) {
    WriteAsset("Rig",
               R"({"components": [{"type": "Atmosphere", "ambient": [0.5, 0.1, 0.6], "skyColor": "#200830",
                          "fog": true, "fogColor": "#402060", "fogStart": 20, "fogEnd": 90}]})");
    Object* rig = Instantiate("Rig");
    Frames(1);
    const RenderFrame& f = Render().lastFrame();
    EXPECT_NEAR(f.ambient.x, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(f.fog.start, 20.f);
    // The scene's camera names no clear colour, so this one can only come from the rig: red 0x20
    // is 32 / 255, about 0.125.
    EXPECT_NEAR(f.cameras.at(0).clearColor.x, 0x20 / 255.f, 1e-3f);

    // The rig is switched off, not destroyed, and the next frame must return to the scene's own
    // values.
    rig->SetActive(false);
    Frames(1);
    EXPECT_NEAR(Render().lastFrame().ambient.y, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(Render().lastFrame().fog.end, 50.f);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(RenderSystemTest, AWrongTypeInTheSceneFogKeepsThatDefaultAndTheRest) {
    WriteAsset("Scenes/Foggy", R"({"settings": {"fog": {"enabled": "yes", "start": 10, "end": [1]}},
                                   "objects": [{"name": "Thing"}]})");
    engine().scenes().LoadScene("Foggy");
    Frames(2);
    const Fog& fog = Render().lastFrame().fog;
    // A string is not read as a truth value: enabled falls back to its default, while the valid
    // start beside it is still taken.
    EXPECT_TRUE(fog.enabled);
    EXPECT_FLOAT_EQ(fog.start, 10.f);
    // Compared with a fresh Fog instead of a number, so the test follows a change of the default.
    EXPECT_FLOAT_EQ(fog.end, Fog().end);
    // The whole list is compared after two frames, so this fixes the wording and order and also
    // shows that neither fault is reported again.
    EXPECT_EQ(log_.Errors(),
              (std::vector<std::string>{
                  "Scenes/Foggy.json: /settings/fog/enabled: expected true or false, got a string",
                  "Scenes/Foggy.json: /settings/fog/end: expected a number, got an array"}));
}

TEST_F(RenderSystemTest, AFaultInTheSceneSettingsIsLoggedOnceNotEveryFrame) {
    WriteAsset("Scenes/Odd", R"({"settings": {"ambient": "not a colour"}, "objects": []})");
    engine().scenes().LoadScene("Odd");
    Frames(5);
    EXPECT_EQ(log_.Errors().size(), 1u);
}

TEST_F(RenderSystemTest, BoxInViewAndScreenConversionsWorkHeadless) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* ahead = FindObject("Ahead")->GetComponent<MeshRenderer>();
    auto* behind = FindObject("Behind")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(cam->BoxInView(ahead->bounds()));
    EXPECT_FALSE(cam->BoxInView(behind->bounds()));
    // The camera looks along +z, so a point on its axis lands in the middle of the 1280 by 720
    // view, at (640, 360). The ray below makes the same trip backwards.
    const Vec3 screen = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(screen.x, 640, 0.5f);
    EXPECT_NEAR(screen.y, 360, 0.5f);
    const Ray ray = cam->ScreenPointToRay({640, 360});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4f);
}

TEST_F(RenderSystemTest, SharedMaterialUntilARendererTakesItsOwn) {
    auto* ahead = FindObject("Ahead")->GetComponent<MeshRenderer>();
    auto* behind = FindObject("Behind")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ahead->sharedMaterial(), behind->sharedMaterial());
    EXPECT_FLOAT_EQ(ahead->sharedMaterial()->GetFloat("_RimFresnel"), 2.5f);
    // Asking for its own material must part this renderer from the shared one: the green set here
    // may not reach the other mesh, which keeps the white rim from the asset.
    ahead->ownMaterial().SetColor("_RimColor", Color(0, 1, 0, 1));
    EXPECT_NE(ahead->sharedMaterial(), behind->sharedMaterial());
    EXPECT_EQ(behind->sharedMaterial()->GetColor("_RimColor"), Color(1, 1, 1, 1));
    // A disabled renderer is not drawn.
    behind->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Render().lastFrame().items.size(), 1u);
}

}  // namespace
}  // namespace brisal
