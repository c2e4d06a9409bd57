// Draws real frames through an offscreen OpenGL ES context (llvmpipe here) and checks pixels.
// Skipped, with the reason, on a machine where no offscreen context can be made.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/OffscreenGlContext.h"
#include "platform/render/Primitives.h"
#include "platform/render/Window.h"

namespace brisal {
namespace {

// The shared window, the frame in each test and the size check in ExpectRedCentreBlueCorner use
// this size, so a change moves them together. The fixed overlay samples need it to stay well above
// 40 pixels each way.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// PixelRgba packs a pixel as 0xRRGGBBAA, so red is the top byte and needs no mask: 0xff8a3dff
// gives 255 here, 0x8a from Green and 0x3d from Blue. Returning int lets the tests compare with
// plain signed literals.
int Red(std::uint32_t rgba) {
    return int(rgba >> 24);
}
int Green(std::uint32_t rgba) {
    return int((rgba >> 16) & 0xff);
}
int Blue(std::uint32_t rgba) {
    return int((rgba >> 8) & 0xff);
}

// A camera 5 units behind the origin looking along +z at a red box, on a blue clear colour.
RenderFrame RedBoxFrame() {
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    CameraPass camera;
    Mat4 cameraWorld(1.f);
    // Column 3 of a glm matrix holds the translation, so this moves the camera without turning it.
    cameraWorld[3] = Vec4(0.f, 0.f, -5.f, 1.f);
    camera.view =
        CameraView::Perspective(cameraWorld, 60.f, {0, 0, float(kWidth), float(kHeight)}, 0.3f, 100.f);
    camera.clearColor = Color(0.f, 0.f, 1.f, 1.f);
    frame.cameras.push_back(camera);
    DrawItem box;
    box.mesh = std::make_shared<Mesh>(primitives::Box());
    box.material = std::make_shared<Material>(Color(1.f, 0.f, 0.f, 1.f));
    // The box mesh is one unit across, so this makes it span -1 to 1. Its near face is then 4
    // units from the camera, where a 60 degree view reaches 4 x tan 30 = 2.31 units off the axis:
    // the box covers the centre and leaves the corners to the clear colour.
    box.world = glm::scale(Mat4(1.f), Vec3(2.f));
    frame.items.push_back(box);
    // The copy shares the mesh and material pointers and replaces only the matrix. At z = -20 it
    // is 15 units behind the camera, so it adds nothing to the picture and serves the culling
    // count.
    DrawItem behind = box;
    behind.world = glm::translate(Mat4(1.f), Vec3(0.f, 0.f, -20.f));
    frame.items.push_back(behind);
    return frame;
}

// The red limits are loose because lighting shades the box, while the clear colour is unlit and
// can be held close to 255. A failed ASSERT returns from this helper only, before a pixel is
// looked up in an image of the wrong size; the calling test carries on.
void ExpectRedCentreBlueCorner(const Image& image, const std::string& what) {
    ASSERT_EQ(image.width, kWidth) << what;
    ASSERT_EQ(image.height, kHeight) << what;
    const std::uint32_t centre = image.PixelRgba(kWidth / 2, kHeight / 2);
    EXPECT_GT(Red(centre), 120) << what;
    EXPECT_LT(Green(centre), 60) << what;
    EXPECT_LT(Blue(centre), 60) << what;
    const std::uint32_t corner = image.PixelRgba(2, 2);
    EXPECT_LT(Red(corner), 20) << what;
    EXPECT_GT(Blue(corner), 235) << what;
}

// One window, and so one GL context, serves the whole suite. Each test makes its own GlesRenderer
// as a local, which dies with the test body, before TearDownTestSuite deletes the window it draws
// through.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        window_ = new Window(options);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so no renderer is constructed
        // without a context. The window object itself exists either way, which is why the pointer
        // needs no check.
        if (!window_->HasContext()) GTEST_SKIP() << "no offscreen OpenGL ES 3.0 context on this machine";
    }

    static Window* window_;
};

Window* GlRendererTest::window_ = nullptr;

TEST_F(GlRendererTest, RedBoxOnBlueAtEveryQualityPreset) {
    GlesRenderer renderer;
    ASSERT_TRUE(renderer.Valid());
    const RenderFrame frame = RedBoxFrame();
    // One renderer goes through all presets, so this also covers switching quality after frames
    // have been drawn, not just starting with a preset.
    for (int preset = 0; preset < QualityPresets::Count(); ++preset) {
        renderer.SetQuality(preset);
        renderer.Render(frame);
        ExpectRedCentreBlueCorner(renderer.ReadPixels(), QualityPresets::Get(preset).name);
        // The counts stay at 1 and 1 on each pass, so the statistics describe the last frame and
        // do not add up over frames.
        EXPECT_EQ(renderer.LastStats().itemsDrawn, 1);
        EXPECT_EQ(renderer.LastStats().itemsCulled, 1);  // the box behind the camera
    }
}

TEST_F(GlRendererTest, ShaderThatFailsToCompileDrawsMagenta) {
    // Capturing starts before the renderer exists, so the messages are caught whether the shader
    // is compiled in the constructor or at the first draw.
    LogCapture log;
    GlesRendererOptions options;
    // The version line is valid and the body is not, so the failure comes from the fragment stage
    // of this one shader.
    options.shaderOverrides["lit.frag"] = "#version 300 es\nthis is not a shader";
    GlesRenderer renderer(options);
    renderer.Render(RedBoxFrame());
    const std::uint32_t centre = renderer.ReadPixels().PixelRgba(kWidth / 2, kHeight / 2);
    // Exact values work here, unlike for the red box, because the fallback colour is not changed
    // by lighting.
    EXPECT_EQ(Red(centre), 255);
    EXPECT_EQ(Green(centre), 0);
    EXPECT_EQ(Blue(centre), 255);
    EXPECT_TRUE(log.ContainsSubstring("Shader 'lit' (fragment stage) failed to compile"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);  // the compiler's message, then the fallback notice
}

TEST_F(GlRendererTest, SecondCameraRendersIntoATextureTheOverlayShows) {
    GlesRenderer renderer;
    RenderFrame frame = RedBoxFrame();
    const TextureId preview = renderer.CreateRenderTexture(64, 64);
    ASSERT_NE(preview, 0u);
    // The preview camera sees only layer 5, where a green sphere sits; the main camera skips it.
    DrawItem sphere;
    sphere.mesh = std::make_shared<Mesh>(primitives::Sphere());
    sphere.material = std::make_shared<Material>(Color(0.f, 1.f, 0.f, 1.f));
    // The right-hand matrix applies first: the sphere is scaled to 4 across, then moved. The other
    // order would scale the offset too and put it at x = 400.
    sphere.world = glm::translate(Mat4(1.f), Vec3(100.f, 0.f, 0.f)) * glm::scale(Mat4(1.f), Vec3(4.f));
    sphere.layer = 5;
    frame.items.push_back(sphere);
    // Each bit of the mask stands for one layer, so this clears bit 5 and keeps the rest. The red
    // box has no layer set here and stays visible to the main camera.
    frame.cameras[0].cullingMask = ~(1u << 5);
    CameraPass previewCamera;
    Mat4 world(1.f);
    // The preview camera is 5 units in front of the sphere's centre. With a radius of 2 the
    // nearest point is 3 units away, past the near plane at 0.3 and in the middle of the view.
    world[3] = Vec4(100.f, 0.f, -5.f, 1.f);
    previewCamera.view = CameraView::Perspective(world, 60.f, {0, 0, 64, 64}, 0.3f, 50.f);
    previewCamera.cullingMask = 1u << 5;
    previewCamera.target = preview;
    previewCamera.ambientOcclusion.enabled = false;
    frame.cameras.push_back(previewCamera);
    // A 40 x 40 quad at the bottom-left showing the preview.
    OverlayBatch quad;
    quad.texture = preview;
    // Each vertex is a pixel position, counted from the bottom-left, and then a texture
    // coordinate. The corners a, b, c, d run round the quad, and the two triangles a b c and a c d
    // share its diagonal.
    const Vertex2D a{{0, 0}, {0, 0}}, b{{40, 0}, {1, 0}}, c{{40, 40}, {1, 1}}, d{{0, 40}, {0, 1}};
    quad.vertices = {a, b, c, a, c, d};
    frame.overlay.push_back(quad);

    renderer.Render(frame);
    const Image image = renderer.ReadPixels();
    // Pixel (20, 20) is the middle of the quad, which shows the middle of the preview texture,
    // where the sphere is.
    const std::uint32_t shown = image.PixelRgba(20, 20);
    EXPECT_GT(Green(shown), 120);
    EXPECT_LT(Red(shown), 60);
    EXPECT_GT(Red(image.PixelRgba(kWidth / 2, kHeight / 2)), 120);  // the main view is unchanged
    // The top-right corner is tested because the quad covers the bottom-left one that the other
    // tests sample.
    EXPECT_GT(Blue(image.PixelRgba(kWidth - 3, kHeight - 3)), 235);
}

TEST_F(GlRendererTest, AmbientOcclusionDarkensCreasesButNotOpenFloor) {
    GlesRenderer renderer;
    renderer.SetQuality(4);
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.light.shadows = false;  // only occlusion may change the picture
    frame.light.intensity = 0.4f;
    CameraPass camera;
    // From 3 units up and 4 back, a 35 degree downward tilt meets the floor at z = -4 + 3 / tan
    // 35, about 0.28, so the foot of the box is near the centre of the picture.
    Mat4 world = glm::mat4_cast(EulerToQuat(Vec3(35.f, 0.f, 0.f)));
    world[3] = Vec4(0.f, 3.f, -4.f, 1.f);
    camera.view = CameraView::Perspective(world, 60.f, {0, 0, float(kWidth), float(kHeight)}, 0.3f, 50.f);
    camera.ambientOcclusion.sampleCount = AoSampleCount::High;
    frame.cameras.push_back(camera);
    auto grey = std::make_shared<Material>(Color(0.7f, 0.7f, 0.7f, 1.f));
    DrawItem floor{std::make_shared<Mesh>(primitives::Plane()), glm::scale(Mat4(1.f), Vec3(20.f, 1.f, 20.f)),
                   grey};
    // Raised by half its height, the box stands on the floor at y = 0 and its near face is at z =
    // -0.5. The crease point below lies on the floor 0.03 in front of that face.
    DrawItem box{std::make_shared<Mesh>(primitives::Box()), glm::translate(Mat4(1.f), Vec3(0.f, 0.5f, 0.f)),
                 grey};
    frame.items = {floor, box};

    const Vec3 crease = camera.view.WorldToScreenPoint(Vec3(0.f, 0.f, -0.53f));
    const Vec3 open = camera.view.WorldToScreenPoint(Vec3(3.f, 0.f, 5.f));
    // Mean green over a 9 x 9 block, so a banding pattern on the floor cannot hide between pixels.
    auto brightness = [&](bool occlusion, const Vec3& at) {
        // The flag is set on the frame's own copy of the camera, since push_back copied it. Both
        // renders share everything else, so a difference in brightness comes from occlusion alone.
        frame.cameras[0].ambientOcclusion.enabled = occlusion;
        renderer.Render(frame);
        const Image image = renderer.ReadPixels();
        float sum = 0.f;
        // The block reaches 4 pixels out from the point, so a sampled point must lie at least that
        // far inside the picture.
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                sum += float(Green(image.PixelRgba(int(at.x) + dx, int(at.y) + dy)));
        return sum / 81.f;
    };
    // The crease must lose more than 3 of 255 levels, while the open floor may shift by 1 at most.
    // A pass that darkened the whole picture evenly would fail the second check.
    EXPECT_LT(brightness(true, crease), brightness(false, crease) - 3.f);
    const float openWithout = brightness(false, open);
    EXPECT_GT(openWithout, 40.f);  // the spot is on the lit floor, inside the picture
    EXPECT_NEAR(brightness(true, open), openWithout, 1.f);
}

TEST_F(GlRendererTest, ScreenshotIsAPngFile) {
    GlesRenderer renderer;
    renderer.Render(RedBoxFrame());
    const std::string dir = testing::MakeTempDir("brisal-screenshot-");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/shot.png";
    ASSERT_TRUE(renderer.SaveScreenshotPng(path));
    std::ifstream file(path, std::ios::binary);
    // A PNG file starts with the byte 0x89 and then the letters PNG, so the comparison skips the
    // first byte. The zeroed array makes a short or failed read compare unequal.
    char signature[4] = {};
    file.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove_all(dir);
}

TEST_F(GlRendererTest, CutOutMaterialDiscardsBelowItsCutoff) {
    RenderFrame frame = RedBoxFrame();
    // Alpha 0.3 is below the first cutoff of 0.5, so the box's pixels are dropped and the blue
    // behind shows. With the cutoff at 0.2 the same alpha passes and the box is drawn.
    auto cutOut = std::make_shared<Material>(Color(1.f, 0.f, 0.f, 0.3f));
    cutOut->SetFloat("_Cutoff", 0.5f);
    frame.items[0].material = cutOut;
    GlesRenderer renderer;
    renderer.Render(frame);
    EXPECT_GT(Blue(renderer.ReadPixels().PixelRgba(kWidth / 2, kHeight / 2)), 235);  // the box is cut away
    // The frame's item holds the same material through a shared pointer, so the new cutoff must
    // take effect at the next Render without rebuilding the frame.
    cutOut->SetFloat("_Cutoff", 0.2f);
    renderer.Render(frame);
    ExpectRedCentreBlueCorner(renderer.ReadPixels(), "alpha above the cutoff");
}

TEST_F(GlRendererTest, TextureUploadedWhenFirstDrawnShowsItsLatestPixels) {
    GlesRenderer renderer;
    RenderFrame frame = RedBoxFrame();
    // A single pixel gives the whole quad one colour, so the sample does not depend on texture
    // coordinates. Red must never show: if the first draw used the pixels given at creation, the
    // green check would fail.
    const TextureId texture = renderer.CreateTexture(Image{1, 1, {255, 0, 0, 255}});
    renderer.UpdateTexture(texture, Image{1, 1, {0, 255, 0, 255}});  // before it was ever drawn
    OverlayBatch quad;
    quad.texture = texture;
    const Vertex2D a{{0, 0}, {0, 0}}, b{{40, 0}, {1, 0}}, c{{40, 40}, {1, 1}}, d{{0, 40}, {0, 1}};
    quad.vertices = {a, b, c, a, c, d};
    frame.overlay.push_back(quad);
    renderer.Render(frame);
    EXPECT_GT(Green(renderer.ReadPixels().PixelRgba(20, 20)), 235);
    renderer.UpdateTexture(texture, Image{1, 1, {0, 0, 255, 255}});  // and after
    renderer.Render(frame);
    const std::uint32_t shown = renderer.ReadPixels().PixelRgba(20, 20);
    EXPECT_GT(Blue(shown), 235);
    EXPECT_LT(Green(shown), 20);
}

// Program binaries kept in a folder: a second renderer loads them and draws the same picture; a
// damaged, foreign or oversized file is ignored and written again.
TEST_F(GlRendererTest, ProgramCacheIsReusedAndDamagedFilesAreIgnored) {
    // The query needs the current context that SetUp has checked for. With no binary format the
    // driver can hand out no program to store, and the folder would stay empty.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "the driver offers no program binary format";
    // A folder of this run's own: test processes run side by side and must not share a cache.
    const std::filesystem::path dir = testing::MakeTempDir("brisal-program-cache-");
    ASSERT_FALSE(dir.empty());
    GlesRendererOptions options;
    options.programCacheDir = dir.string();
    const RenderFrame frame = RedBoxFrame();
    Image first;
    {
        // The inner scope destroys the first renderer before the folder is listed, so files
        // written as late as its destructor are counted.
        GlesRenderer renderer(options);
        renderer.Render(frame);
        first = renderer.ReadPixels();
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    ASSERT_FALSE(files.empty());

    // A new renderer is made on each call, because one that already holds its programs would have
    // no reason to read the files again. The pictures must match byte for byte.
    auto drawsTheSame = [&](const std::string& what) {
        GlesRenderer renderer(options);
        renderer.Render(frame);
        EXPECT_EQ(renderer.ReadPixels().rgba, first.rgba) << what;
    };
    drawsTheSame("from the cache");

    struct Damage {
        const char* what;
        void (*apply)(const std::filesystem::path&);
        const char* logged;
    };
    // The 200 bytes of garbage get past the size check and fail on content. The other two fail on
    // size: 64u << 20 is 67,108,864 bytes, and the truncated file has none.
    const Damage damages[] = {
        {"garbage",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << std::string(200, 'x'); },
         "is damaged or from another build"},
        {"oversized", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 64u << 20); },
         "has an impossible size"},
        {"empty",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc); },
         "has an impossible size"},
    };
    for (const Damage& d : damages) {
        // The size is taken before the damage and relies on the previous round having restored the
        // file. Getting it back afterwards shows that the damaged file was replaced.
        const auto before = std::filesystem::file_size(files[0]);
        d.apply(files[0]);
        LogCapture log;
        drawsTheSame(d.what);
        EXPECT_TRUE(log.ContainsSubstring(d.logged)) << d.what;
        EXPECT_EQ(std::filesystem::file_size(files[0]), before) << d.what << ": written again";
    }
    std::filesystem::remove_all(dir);
}

// The fallback used when SDL cannot make a context offscreen.
TEST(OffscreenGlContextTest, EglPbufferRendersTheSameFrame) {
    // This test stands outside the fixture and makes its own context. It is declared before the
    // renderer so that it is destroyed after it.
    OffscreenGlContext context(kWidth, kHeight);
    if (!context.IsValid()) GTEST_SKIP() << "no EGL pbuffer context on this machine";
    GlesRenderer renderer;
    renderer.Render(RedBoxFrame());
    ExpectRedCentreBlueCorner(renderer.ReadPixels(), "egl pbuffer");
}

}  // namespace
}  // namespace brisal
