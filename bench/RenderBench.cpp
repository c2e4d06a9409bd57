// Frame time of a field of 3,000 primitive meshes at 1280 x 720 through offscreen OpenGL ES (llvmpipe
// on a machine without a GPU), at each quality preset. Every run makes its own renderer (nothing
// uploaded or allocated by another preset carries over) and draws a few frames before timing; the
// presets run in ascending, then descending order, so a machine that warms up or slows down during
// the run does not favour one end. Each run reports the median and 99th percentile of its frame
// times and the frame rate of the median, and the same for the process's processor time. Set
// BRISAL_BENCH_SHOTS=DIR to also write one PNG per preset there, to see what each preset costs in looks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GlesRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Window.h"

namespace brisal {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMeshes = 3000;

std::shared_ptr<Material> RimMaterial(const Color& color, const Color& rim, float strength) {
    auto m = std::make_shared<Material>(color);
    m->SetColor("_RimColor", rim);
    m->SetFloat("_RimFresnel", strength);
    return m;
}

RenderFrame BuildField() {
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.fog = Fog{true, Color(0.62f, 0.72f, 0.84f, 1.f), 25.f, 90.f};
    CameraPass camera;
    Mat4 world = glm::mat4_cast(EulerToQuat(Vec3(28.f, 0.f, 0.f)));
    world[3] = Vec4(0.f, 14.f, -18.f, 1.f);
    camera.view = CameraView::Perspective(world, 60.f, {0, 0, float(kWidth), float(kHeight)}, 0.3f, 200.f);
    camera.clearColor = frame.fog.color;
    frame.cameras.push_back(camera);

    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                            PrimitiveType::Cone, PrimitiveType::Capsule, PrimitiveType::Wedge})
        meshes.push_back(std::make_shared<Mesh>(primitives::Build(t)));
    auto checker = std::make_shared<Material>(Color(0.55f, 0.75f, 0.45f, 1.f));
    checker->SetTextureName("checker");
    checker->SetTextureScale("_MainTex", Vec2(40.f));
    auto glass = std::make_shared<Material>(Color(0.4f, 0.8f, 1.f, 0.45f));
    glass->SetBlend(BlendMode::Transparent);
    const std::vector<std::shared_ptr<const Material>> materials = {
        RimMaterial(Color(0.85f, 0.3f, 0.25f, 1.f), Color(1.f, 0.93f, 0.f, 0.7f), 0.5f),
        RimMaterial(Color(0.3f, 0.5f, 0.9f, 1.f), Color(1.f, 1.f, 1.f, 0.6f), 0.3f),
        RimMaterial(Color(0.9f, 0.85f, 0.7f, 1.f), Color(1.f, 0.f, 0.f, 0.7f), 0.2f), checker, glass};

    DrawItem ground;
    ground.mesh = std::make_shared<Mesh>(primitives::Plane());
    ground.material = checker;
    ground.world = glm::scale(Mat4(1.f), Vec3(160.f, 1.f, 160.f));
    ground.castShadows = false;
    frame.items.push_back(ground);
    // 60 x 50 grid ahead of the camera; some of it falls outside the view and is culled.
    for (int i = 0; i < kMeshes; ++i) {
        const int gx = i % 60, gz = i / 60;
        DrawItem item;
        item.mesh = meshes[std::size_t(i * 7 % int(meshes.size()))];
        item.material = materials[std::size_t((i / 3) % 4 + (i % 97 == 0 ? 4 - (i / 3) % 4 : 0))];
        const float size = 0.6f + float(i * 37 % 10) * 0.08f;
        const Vec3 position(float(gx - 30) * 2.2f, size * 0.5f, float(gz) * 2.2f - 6.f);
        item.world = glm::translate(Mat4(1.f), position) *
                     glm::mat4_cast(EulerToQuat(Vec3(0.f, float(i * 23 % 360), 0.f))) *
                     glm::scale(Mat4(1.f), Vec3(size));
        frame.items.push_back(item);
    }
    return frame;
}

Window& BenchWindow() {
    static Window window([] {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        o.vsync = false;
        return o;
    }());
    return window;
}

constexpr int kWarmUpFrames = 5;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

// The renderer's options for the benchmark's preset, or nothing (the run skipped) without a context.
std::optional<GlesRendererOptions> PresetOptions(benchmark::State& state) {
    if (!BenchWindow().HasContext()) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return std::nullopt;
    }
    GlesRendererOptions options;
    options.quality = int(state.range(0));
    return options;
}

const RenderFrame& Field() {
    static const RenderFrame frame = BuildField();
    return frame;
}

void BM_RenderField(benchmark::State& state) {
    const std::optional<GlesRendererOptions> options = PresetOptions(state);
    if (!options) return;
    const RenderFrame& frame = Field();
    const int preset = options->quality;
    GlesRenderer renderer(*options);
    for (int i = 0; i < kWarmUpFrames; ++i) {  // shaders, uploads and targets outside the timing
        renderer.Render(frame);
        renderer.Finish();
    }
    std::vector<double> frameMs, cpuMs;
    frameMs.reserve(4096);
    cpuMs.reserve(4096);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        renderer.Render(frame);
        renderer.Finish();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuMs.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
    const double median = Percentile(frameMs, 0.5);
    state.counters["ms_median"] = median;
    state.counters["ms_p99"] = Percentile(frameMs, 0.99);
    // Processor time of every thread of the process (the rasteriser's workers too): the work a
    // frame takes, steadier than the wall clock on a machine shared with other jobs.
    state.counters["cpu_ms_median"] = Percentile(cpuMs, 0.5);
    state.counters["cpu_ms_p99"] = Percentile(cpuMs, 0.99);
    state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    const RenderStats stats = renderer.LastStats();
    state.counters["drawn"] = stats.itemsDrawn;
    state.counters["culled"] = stats.itemsCulled;
    state.counters["calls"] = stats.drawCalls;
    state.counters["casters"] = stats.shadowCasters;
    state.SetLabel(QualityPresets::Get(preset).name + " at " + std::to_string(kWidth) + "x" +
                   std::to_string(kHeight) + " (" + renderer.DeviceName() + ")");
    if (const char* dir = std::getenv("BRISAL_BENCH_SHOTS"))
        renderer.SaveScreenshotPng(std::string(dir) + "/field_" + QualityPresets::Get(preset).name + ".png");
}

// The same field with the renderer waiting for the GPU after each pass, so each pass's share of a
// frame can be read (the waits cost the overlap between passes: the sum is above BM_RenderField).
void BM_RenderPasses(benchmark::State& state) {
    std::optional<GlesRendererOptions> options = PresetOptions(state);
    if (!options) return;
    const RenderFrame& frame = Field();
    const int preset = options->quality;
    options->timePasses = true;
    GlesRenderer renderer(*options);
    for (int i = 0; i < kWarmUpFrames; ++i) renderer.Render(frame);
    std::vector<double> wall[5], cpu[5];
    for (auto _ : state) {
        renderer.Render(frame);
        const RenderStats s = renderer.LastStats();
        const PassTimes* times[2] = {&s.wallMs, &s.cpuMs};
        for (int k = 0; k < 2; ++k) {
            std::vector<double>* out = k == 0 ? wall : cpu;
            out[0].push_back(times[k]->shadow);
            out[1].push_back(times[k]->opaque);
            out[2].push_back(times[k]->occlusion);
            out[3].push_back(times[k]->transparent);
            out[4].push_back(times[k]->overlay);
        }
    }
    // Medians: wall clock, and processor time of all threads (steadier on a busy machine).
    static const char* const kPasses[5] = {"shadow", "opaque", "ao", "transparent", "blit_ui"};
    for (int i = 0; i < 5; ++i) {
        state.counters[std::string(kPasses[i]) + "_ms"] = Percentile(wall[i], 0.5);
        state.counters[std::string(kPasses[i]) + "_cpu"] = Percentile(cpu[i], 0.5);
    }
    state.SetLabel(QualityPresets::Get(preset).name + " (" + renderer.DeviceName() + ")");
}

BENCHMARK(BM_RenderPasses)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Up through the presets, then back down.
void AlternatingPresets(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 6; ++i) b->Arg(i);
    for (int i = 5; i >= 0; --i) b->Arg(i);
}

BENCHMARK(BM_RenderField)->Apply(AlternatingPresets)->Unit(benchmark::kMillisecond)->MinTime(1.5);

}  // namespace
}  // namespace brisal
