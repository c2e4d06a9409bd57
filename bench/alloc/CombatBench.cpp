// Ten simulated minutes of the first level with combat, flown by the autopilot on the booted game,
// headless, at 60 frames per second. The ship is kept indestructible so the run lasts the whole
// ten minutes of shooting and being shot at. Measured: the time of a whole frame of logic and
// physics, the objects, bullets and effects alive, and the heap allocations of each frame in steady
// flight (after the first 30 seconds), overall and in the frames that build no chunk; and how often
// the bot used slow motion and flew through boost and shield gates, which change every moving
// part's speed while they last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "app/GameModule.h"
#include "enemies/Enemy.h"
#include "level/AutopilotRun.h"
#include "level/Chunk.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/StorageModule.h"
#include "weapons/Bullet.h"

std::uint64_t BenchHeapAllocations();

namespace brisal {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kRunSeconds = 600;
constexpr double kWarmUpSeconds = 30;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_CombatTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        LogCapture log;
        const std::string dataDir = testing::MakeTempDir("brisal-combatbench-");
        auto engine = std::make_unique<Engine>(EngineOptions{});
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(*engine, dataDir);
        InstallPlatformSystems(*engine, PlatformSetup{});
        InstallGameLayers(*engine);  // as the game does at start: layer names and the collision matrix
        engine->scenes().LoadScene("Boot");
        for (int i = 0; i < 10; ++i) engine->Step(kFrame);
        testing::AutopilotRun run(*engine);
        if (!run.Enter("generator_0")) {
            state.SkipWithError("the level did not start");
            break;
        }
        std::vector<double> frameUs, allocs, allocsNoChunk;
        int bulletsMax = 0, effectsMax = 0, objectsMax = 0;
        double bulletsSum = 0, effectsSum = 0, objectsSum = 0;
        int samples = 0;
        while (run.FlownSeconds() < kRunSeconds) {
            if (Player* ship = run.ship()) ship->setIndestructable(true);
            const int chunksBefore = static_cast<int>(engine->FindObjectsOfType<Chunk>(true).size());
            const std::uint64_t a0 = BenchHeapAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            const double n = static_cast<double>(BenchHeapAllocations() - a0);
            frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (run.FlownSeconds() < kWarmUpSeconds) continue;
            allocs.push_back(n);
            if (static_cast<int>(engine->FindObjectsOfType<Chunk>(true).size()) <= chunksBefore)
                allocsNoChunk.push_back(n);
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
        auto mean = [](const std::vector<double>& v) {
            double s = 0;
            for (double x : v) s += x;
            return v.empty() ? 0 : s / static_cast<double>(v.size());
        };
        const auto zeroShare = [](const std::vector<double>& v) {
            return v.empty() ? 0.0
                             : static_cast<double>(std::count(v.begin(), v.end(), 0.0)) / static_cast<double>(v.size());
        };
        state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
        state.counters["frame_p99_us"] = Percentile(frameUs, 0.99);
        state.counters["frame_max_us"] = Percentile(frameUs, 1.0);
        state.counters["objects_mean"] = samples ? objectsSum / samples : 0;
        state.counters["objects_max"] = objectsMax;
        state.counters["bullets_mean"] = samples ? bulletsSum / samples : 0;
        state.counters["bullets_max"] = bulletsMax;
        state.counters["effects_mean"] = samples ? effectsSum / samples : 0;
        state.counters["effects_max"] = effectsMax;
        state.counters["allocs_per_frame_mean"] = mean(allocs);
        state.counters["allocs_per_frame_median"] = Percentile(allocs, 0.5);
        state.counters["allocs_no_chunk_frame_mean"] = mean(allocsNoChunk);
        state.counters["zero_alloc_frames_share"] = zeroShare(allocs);
        state.counters["enemies_destroyed"] = Enemy::DestroyedCount();
        state.counters["slow_motions"] = run.ship() ? run.ship()->NumSloMoUsedSinceGameStart : 0;
        const auto linesStarting = [&](std::string_view start) {
            return std::count_if(log.Lines().begin(), log.Lines().end(),
                                 [&](const LogLine& l) { return l.text.starts_with(start); });
        };
        state.counters["boost_gates"] = static_cast<double>(linesStarting("Boost: +"));
        state.counters["shield_gates"] = static_cast<double>(linesStarting("Shield gate: "));
        state.counters["errors"] = log.CountLevel(LogLevel::Error);
        if (const auto errors = log.Errors(); !errors.empty()) state.SetLabel("first error: " + errors.front());
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}
BENCHMARK(BM_CombatTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brisal
