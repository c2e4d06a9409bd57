// Ten simulated minutes of the first level with combat, flown by the autopilot on the booted game,
// headless, at 60 frames per second (BM_CombatWindowed: 90 s of it drawn into an offscreen window). The ship
// is kept indestructible so the run lasts the whole ten minutes of shooting and being shot at. Measured: the
// time of a whole frame of logic and physics, the objects, bullets and effects alive, and the heap
// allocations (counts and bytes) of each frame in steady flight, from 30 s and from 60 s on, overall and in
// the frames that build no chunk (chunk builds are reported apart); and how often the bot used slow motion
// and flew through boost and shield gates, which change every moving part's speed while they last.
//
// BRISAL_ALLOC_STACKS=<file> also writes the call stack of every allocation of steady flight.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineFixture.h"
#include "app/GameModule.h"
#include "enemies/Enemy.h"
#include "level/AutopilotRun.h"
#include "level/Chunk.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/StorageModule.h"
#include "weapons/Bullet.h"

namespace brisal {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kRunSeconds = 600;
constexpr double kWarmUpSeconds = 30;
constexpr double kSettledSeconds = 60;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

double ZeroShare(const std::vector<double>& v) {
    return v.empty()
               ? 0.0
               : static_cast<double>(std::count(v.begin(), v.end(), 0.0)) / static_cast<double>(v.size());
}

// Heap use of the frames of one stretch of flight, split by whether the frame built a chunk.
struct FrameHeap {
    std::vector<double> allocs, bytes, allocsNoChunk, bytesNoChunk, allocsChunk;

    void Add(double n, double b, bool chunkBuilt) {
        allocs.push_back(n);
        bytes.push_back(b);
        if (chunkBuilt) {
            allocsChunk.push_back(n);
        } else {
            allocsNoChunk.push_back(n);
            bytesNoChunk.push_back(b);
        }
    }

    void Report(benchmark::State& state, const std::string& from) const {
        state.counters["allocs_" + from + "_mean"] = Mean(allocs);
        state.counters["allocs_" + from + "_median"] = Percentile(allocs, 0.5);
        state.counters["bytes_" + from + "_mean"] = Mean(bytes);
        state.counters["allocs_no_chunk_" + from + "_mean"] = Mean(allocsNoChunk);
        state.counters["allocs_no_chunk_" + from + "_max"] = Percentile(allocsNoChunk, 1.0);
        state.counters["bytes_no_chunk_" + from + "_mean"] = Mean(bytesNoChunk);
        state.counters["no_chunk_zero_share_" + from] = ZeroShare(allocsNoChunk);
    }
};

// The chunks alive, to tell a frame that built one (a chunk not there before) from one that did not.
void ListChunks(Engine& engine, std::vector<const Chunk*>& out) {
    out.clear();
    engine.ForEachObjectOfType<Chunk>([&](const Chunk& c) { out.push_back(&c); }, true);
    std::sort(out.begin(), out.end());
}

bool AnyNew(const std::vector<const Chunk*>& before, const std::vector<const Chunk*>& after) {
    return std::any_of(after.begin(), after.end(),
                       [&](const Chunk* c) { return !std::binary_search(before.begin(), before.end(), c); });
}

// Flies generator_0 for runSeconds; window, when given, is where the renderer draws (so its
// per-frame path is counted too), otherwise the null renderer takes the frames.
void FlyCombat(benchmark::State& state, double runSeconds, Window* window) {
    for (auto _ : state) {
        // Only the lines the run counts are kept: storing every line would be the benchmark's own
        // allocations in flight, not the game's.
        LogCapture log(+[](LogLevel level, std::string_view text) {
            return level == LogLevel::Error || text.starts_with("Boost: +") ||
                   text.starts_with("Shield gate: ");
        });
        const std::string dataDir = testing::MakeTempDir("brisal-combatbench-");
        auto engine = std::make_unique<Engine>(EngineOptions{});
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(*engine, dataDir);
        InstallPlatformSystems(*engine, PlatformSetup{true, window, window ? 3 : -1, ""});
        InstallGameLayers(*engine);  // as the game does at start: layer names and the collision matrix
        engine->scenes().LoadScene("Boot");
        for (int i = 0; i < 10; ++i) engine->Step(kFrame);
        testing::AutopilotRun run(*engine);
        if (!run.Enter("generator_0")) {
            state.SkipWithError("the level did not start");
            break;
        }
        std::vector<double> frameUs;
        FrameHeap from30, from60;
        std::vector<const Chunk*> chunksBefore, chunksAfter;
        const bool traceStacks = bench::StackTracingRequested();
        std::uint64_t tracedNoChunk = 0, tracedChunk = 0;
        int bulletsMax = 0, effectsMax = 0, objectsMax = 0;
        double bulletsSum = 0, effectsSum = 0, objectsSum = 0;
        int samples = 0;
        while (run.FlownSeconds() < runSeconds) {
            if (Player* ship = run.ship()) ship->setIndestructable(true);
            ListChunks(*engine, chunksBefore);
            const bool steady = run.FlownSeconds() >= kWarmUpSeconds;
            if (traceStacks && steady) bench::BeginTracedFrame();
            const bench::HeapCount h0 = bench::HeapAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            const bench::HeapCount h1 = bench::HeapAllocations();
            ListChunks(*engine, chunksAfter);
            const bool chunkBuilt = AnyNew(chunksBefore, chunksAfter);
            if (traceStacks && steady) {
                bench::EndTracedFrame(chunkBuilt);
                ++(chunkBuilt ? tracedChunk : tracedNoChunk);
            }
            frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (!steady) continue;
            const double n = static_cast<double>(h1.allocations - h0.allocations);
            const double b = static_cast<double>(h1.bytes - h0.bytes);
            from30.Add(n, b, chunkBuilt);
            if (run.FlownSeconds() >= kSettledSeconds) from60.Add(n, b, chunkBuilt);
            if (engine->clock().frameCount % 30 == 0) {
                const int bullets = static_cast<int>(engine->FindObjectsOfType<Bullet>().size());
                int effects = 0;
                for (const ParticleSystem* ps : engine->FindObjectsOfType<ParticleSystem>())
                    effects += ps->IsPlaying();
                const int objects = engine->ObjectCount();
                objectsMax = std::max(objectsMax, objects);
                objectsSum += objects;
                bulletsMax = std::max(bulletsMax, bullets);
                effectsMax = std::max(effectsMax, effects);
                bulletsSum += bullets;
                effectsSum += effects;
                ++samples;
            }
        }
        state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
        state.counters["frame_p99_us"] = Percentile(frameUs, 0.99);
        state.counters["frame_max_us"] = Percentile(frameUs, 1.0);
        state.counters["objects_mean"] = samples ? objectsSum / samples : 0;
        state.counters["objects_max"] = objectsMax;
        state.counters["bullets_mean"] = samples ? bulletsSum / samples : 0;
        state.counters["bullets_max"] = bulletsMax;
        state.counters["effects_mean"] = samples ? effectsSum / samples : 0;
        state.counters["effects_max"] = effectsMax;
        from30.Report(state, "30s");
        from60.Report(state, "60s");
        state.counters["zero_alloc_frames_share"] = ZeroShare(from30.allocs);
        state.counters["chunk_frames"] = static_cast<double>(from30.allocsChunk.size());
        state.counters["allocs_chunk_frame_mean"] = Mean(from30.allocsChunk);
        if (traceStacks) bench::WriteStacks(std::getenv("BRISAL_ALLOC_STACKS"), tracedNoChunk, tracedChunk);
        state.counters["enemies_destroyed"] = Enemy::DestroyedCount();
        state.counters["slow_motions"] = run.ship() ? run.ship()->NumSloMoUsedSinceGameStart : 0;
        const auto linesStarting = [&](std::string_view start) {
            return std::count_if(log.Lines().begin(), log.Lines().end(),
                                 [&](const LogLine& l) { return l.text.starts_with(start); });
        };
        state.counters["boost_gates"] = static_cast<double>(linesStarting("Boost: +"));
        state.counters["shield_gates"] = static_cast<double>(linesStarting("Shield gate: "));
        state.counters["errors"] = log.CountLevel(LogLevel::Error);
        if (const auto errors = log.Errors(); !errors.empty())
            state.SetLabel("first error: " + errors.front());
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}
void BM_CombatTenMinutes(benchmark::State& state) {
    FlyCombat(state, kRunSeconds, nullptr);
}
BENCHMARK(BM_CombatTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// The same flight for 90 s drawn at Medium into a 1280 x 720 offscreen OpenGL ES window (llvmpipe
// on a machine without a GPU), so the renderer's per-frame path is counted with the game's. The
// counter sees C++ allocations only: the game's, the renderer's and LLVM's; the driver's own C
// allocations are not counted.
void BM_CombatWindowed(benchmark::State& state) {
    WindowOptions options;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    Window window(options);
    if (!window.HasContext()) {
        for (auto _ : state) state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    FlyCombat(state, 90, &window);
}
BENCHMARK(BM_CombatWindowed)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brisal
