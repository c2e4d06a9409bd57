// The front end's loop on the booted game, headless: the time of each scene switch (main menu ->
// hangar -> pre-game -> level -> hangar; the switch is the frame that loads the scene plus the
// frames until it is active and started) and the hangar's own frame, with the ship models turning,
// as time and heap allocations a frame. In brisal_alloc_bench, which counts every allocation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineFixture.h"
#include "app/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/StorageModule.h"
#include "ui/HangarUI.h"

namespace brisal {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Booted {
    LogCapture log{+[](LogLevel level, std::string_view) { return level == LogLevel::Error; }};
    std::string dataDir = testing::MakeTempDir("brisal-hangarbench-");
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineOptions{});
    Booted() {
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(*engine, dataDir);
        InstallPlatformSystems(*engine, PlatformSetup{});
        InstallGameLayers(*engine);
        engine->scenes().LoadScene("Boot");
        for (int i = 0; i < 10; ++i) engine->Step(kFrame);
    }
    // Milliseconds from asking for the scene to the end of the first frame it is active in.
    double Switch(const char* scene) {
        const auto start = std::chrono::steady_clock::now();
        engine->scenes().LoadScene(scene);
        for (int i = 0; i < 10; ++i) {
            engine->Step(kFrame);
            const Scene* active = engine->scenes().GetActiveScene();
            if (active && active->name() == scene) break;
        }
        engine->Step(kFrame);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

void BM_FrontEndSceneSwitches(benchmark::State& state) {
    Booted b;
    std::vector<double> hangar, pregame, level, back;
    for (auto _ : state) {
        b.Switch("MainMenu");
        hangar.push_back(b.Switch("Hangar"));
        pregame.push_back(b.Switch("PreGame"));
        level.push_back(b.Switch("Main"));
        back.push_back(b.Switch("Hangar"));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["menu_to_hangar_ms"] = median(hangar);
    state.counters["hangar_to_pregame_ms"] = median(pregame);
    state.counters["pregame_to_level_ms"] = median(level);
    state.counters["level_to_hangar_ms"] = median(back);
}
BENCHMARK(BM_FrontEndSceneSwitches)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_HangarFrame(benchmark::State& state) {
    Booted b;
    b.Switch("Hangar");
    HangarUI* hangar = HangarUI::Current();
    if (!hangar) {
        state.SkipWithError("no hangar");
        return;
    }
    for (int i = 0; i < 120; ++i) b.engine->Step(kFrame);  // warm: every model built, texts laid out
    std::vector<double> us;
    const std::uint64_t news = bench::HeapAllocations().allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.engine->Step(kFrame);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++frames;
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["new_per_frame"] = double(bench::HeapAllocations().allocations - news) / double(frames);
}
BENCHMARK(BM_HangarFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
