// Ten simulated minutes of each level flown by the autopilot on the booted game, headless (null
// renderer and audio), at 60 frames per second: the time of a whole frame of game logic and
// physics (wall clock, with the autopilot's own ray casts; and this thread's processor time
// without them, which a busy machine's other work does not inflate: the game does not pay for the
// bot), the slowest chunk creation, how many objects are alive as the corridor is built and
// clipped, and the process's peak memory. A table of the figures is printed when the benchmarks
// end.
//
// BRISAL_BENCH_ANALYTICS=local keeps the analytics events in the run's store as the game does;
// =URL also uploads them there (a collector that stalls shows what an unreachable one costs a
// frame). Unset: no analytics service, as before.
//
// BRISAL_SLOW_FRAME_US=N (off by default) prints one line to stderr for each frame whose game time
// is over N µs: its number, flown seconds, processor and wall time, fixed steps run, objects
// alive before and after, and the frame's CLOCK_MONOTONIC window in ns, to cut a profile taken
// with `perf record -k CLOCK_MONOTONIC` down to those frames.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/GameModule.h"
#include "bot/Autopilot.h"
#include "level/AutopilotRun.h"
#include "level/ChunkMonitor.h"
#include "level/SpawnPoint.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/storage/StorageModule.h"
#include "services/AnalyticsSetup.h"
#include "shared/GameObjectManager.h"

namespace brisal {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kRunSeconds = 600;

struct LevelFigures {
    std::string level;
    bool entered = false;
    long long frames = 0;
    double medianUs = 0, p99Us = 0, maxUs = 0;              // the whole frame
    double gameMedianUs = 0, gameP99Us = 0, gameMaxUs = 0;  // processor time, less the autopilot's ray casts
    double entryChunkUs = 0;  // slowest chunk of the first segment, built on entry
    double worstChunkUs = 0;  // slowest chunk made in flight
    std::string worstChunk;
    int objectsMin = 0, objectsMax = 0, objectsFinal = 0;
    int segmentsMax = 0, chunksMax = 0;
    int poolListed = 0;      // instances the pool lists as handed out for the rings' pickups
    int poolRegistered = 0;  // pooled instances the game's register holds alive
    float distance = 0;
    double diedAt = -1;  // flown seconds, or -1
    int errors = 0;
    long peakRssKb = 0;
};

// Never destroyed: the table is printed at exit, after the statics of this file would be gone.
std::vector<LevelFigures>& Results() {
    static auto* results = new std::vector<LevelFigures>;
    return *results;
}

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// 0 when slow frames are not reported.
double SlowFrameThresholdUs() {
    const char* v = std::getenv("BRISAL_SLOW_FRAME_US");
    if (!v || !*v) return 0;
    char* end = nullptr;
    const double us = std::strtod(v, &end);
    return (end && *end == 0 && us > 0) ? us : 0;
}

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

void PrintTable() {
    const auto& results = Results();
    if (results.empty()) return;
    std::printf("\nLevel runs: %.0f simulated s each under the autopilot, headless, %d frames/s\n",
                kRunSeconds, static_cast<int>(1 / kFrame + 0.5f));
    std::printf(
        "%-12s %7s | %9s %9s %9s | %9s %9s %9s | %11s %11s %-14s | %7s %7s %7s | %4s %6s | %6s %6s | %8s %4s "
        "%6s | %7s\n",
        "level", "frames", "median us", "p99 us", "max us", "game med", "p99", "max", "entry chunk",
        "worst chunk", "(template)", "obj min", "obj max", "obj end", "segs", "chunks", "pooled", "listed",
        "distance", "died", "errors", "peak MB");
    for (const LevelFigures& r : results) {
        if (!r.entered) {
            std::printf("%-12s did not start\n", r.level.c_str());
            continue;
        }
        const std::string died = r.diedAt < 0 ? "no" : std::to_string(static_cast<int>(r.diedAt)) + "s";
        std::printf(
            "%-12s %7lld | %9.1f %9.1f %9.1f | %9.1f %9.1f %9.1f | %8.1f us %8.1f us %-14s | %7d %7d %7d | "
            "%4d %6d | %6d %6d | "
            "%8.1f "
            "%4s %6d | %7.1f\n",
            r.level.c_str(), r.frames, r.medianUs, r.p99Us, r.maxUs, r.gameMedianUs, r.gameP99Us, r.gameMaxUs,
            r.entryChunkUs, r.worstChunkUs, r.worstChunk.c_str(), r.objectsMin, r.objectsMax, r.objectsFinal,
            r.segmentsMax, r.chunksMax, r.poolRegistered, r.poolListed, r.distance, died.c_str(), r.errors,
            static_cast<double>(r.peakRssKb) / 1024.0);
    }
    std::printf(
        "frame time: one whole frame of logic and physics (wall clock); game: this thread's processor\n"
        "time for the frame less the autopilot's own ray casts (what the game pays without the bot, not\n"
        "inflated by other work on the machine); entry chunk: the slowest chunk of the first\n"
        "segment (built on entry, cold resource cache); worst chunk: the slowest chunk made in flight;\n"
        "obj: objects alive after each frame of the run; segs, chunks: the most alive at once;\n"
        "pooled: pooled instances alive and handed out at the end; listed: the pool's own list of\n"
        "handed-out ring pickups at the end (those destroyed with their chunk are swept out as it grows);\n"
        "peak MB: the process's peak resident memory (getrusage ru_maxrss) after that level's run.\n");
    std::fflush(stdout);
}

// A booted game over the real assets and a throw-away data directory, as the game test fixture
// makes it.
struct BootedGame {
    BootedGame() {
        dataDir = testing::MakeTempDir("brisal-levelbench-");
        engine = std::make_unique<Engine>(EngineOptions{});
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(*engine, dataDir);
        InstallPlatformSystems(*engine, PlatformSetup{});
        InstallGameLayers(*engine);
        if (const char* analytics = std::getenv("BRISAL_BENCH_ANALYTICS"))
            InstallAnalytics(*engine, dataDir, std::string(analytics) == "local" ? "off" : analytics);
    }
    ~BootedGame() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    bool Boot() {
        engine->scenes().LoadScene("Boot");
        for (int i = 0; i < 10; ++i) {
            engine->Step(kFrame);
            const Scene* s = engine->scenes().GetActiveScene();
            if (s && s->name() == "MainMenu") return true;
        }
        return false;
    }
    std::string dataDir;
    std::unique_ptr<Engine> engine;
};

LevelFigures FlyLevel(const std::string& level) {
    LevelFigures r;
    r.level = level;
    LogCapture log;
    BootedGame game;
    testing::AutopilotRun run(*game.engine);
    if (!game.Boot()) return r;
    Segment::ChunkMonitor::Reset();  // forget the main menu's fly-through
    if (!run.Enter(level)) return r;
    r.entered = true;
    // Ten minutes of the corridor, not of one life: the ship is pushed and shot at but never dies.
    if (Player* ship = run.ship()) ship->setIndestructable(true);
    // The first segment is built on entry, in one frame, while the resource cache is still cold:
    // kept apart from the chunks made in flight.
    r.entryChunkUs = Segment::ChunkMonitor::worstMicroseconds();
    Segment::ChunkMonitor::Reset();

    std::vector<double> frameUs, gameUs;
    std::set<std::string> pickupPaths;
    frameUs.reserve(static_cast<size_t>(kRunSeconds / kFrame) + 16);
    gameUs.reserve(frameUs.capacity());
    auto sensing = [&] {
        const Player* ship = run.ship();
        const Autopilot* bot = ship ? ship->GetComponent<Autopilot>() : nullptr;
        return bot ? bot->sensingMicroseconds() : 0.0;
    };
    r.objectsMin = r.objectsMax = game.engine->ObjectCount();
    const double slowUs = SlowFrameThresholdUs();
    while (run.FlownSeconds() < kRunSeconds) {
        const double sensedBefore = sensing();
        const long long fixedBefore = game.engine->clock().fixedStepCount;
        const int objectsBefore = slowUs > 0 ? game.engine->ObjectCount() : 0;
        const long long ns0 = slowUs > 0 ? MonotonicNs() : 0;
        const double cpu0 = ThreadMicroseconds();
        const auto t0 = std::chrono::steady_clock::now();
        game.engine->Step(kFrame);
        frameUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        const double cpuUs = ThreadMicroseconds() - cpu0;
        const double sensed = sensing() - sensedBefore;  // a new ship's bot starts again at 0
        gameUs.push_back(sensed > 0 ? cpuUs - sensed : cpuUs);
        if (slowUs > 0 && gameUs.back() > slowUs)
            std::fprintf(stderr,
                         "slow frame %s %lld t=%.2fs game=%.0fus wall=%.0fus fixed=%lld objects=%d->%d "
                         "window=%lld..%lld\n",
                         level.c_str(), game.engine->clock().frameCount - 1, run.FlownSeconds(),
                         gameUs.back(), frameUs.back(), game.engine->clock().fixedStepCount - fixedBefore,
                         objectsBefore, game.engine->ObjectCount(), ns0, MonotonicNs());

        const testing::CorridorCensus c = run.Census();
        r.objectsMin = std::min(r.objectsMin, c.objectsAlive);
        r.objectsMax = std::max(r.objectsMax, c.objectsAlive);
        r.segmentsMax = std::max(r.segmentsMax, c.segmentsAlive);
        r.chunksMax = std::max(r.chunksMax, c.chunksAlive);
        const Player* ship = run.ship();
        if (ship && ship->isDead && r.diedAt < 0) r.diedAt = run.FlownSeconds();
        if (game.engine->clock().frameCount % 600 == 0)
            for (const SpawnPoint* sp : game.engine->FindObjectsOfType<SpawnPoint>(true))
                for (const TemplateRef& t : sp->pickupTemplates)
                    if (t) pickupPaths.insert(t.path());
    }
    for (const std::string& path : pickupPaths)
        if (const TemplatePool* pool = Pool().FindPool(path)) r.poolListed += pool->SpawnedCount();
    r.poolRegistered = GameObjectManager::PooledCount() - GameObjectManager::ParkedCount();
    r.frames = static_cast<long long>(frameUs.size());
    r.objectsFinal = game.engine->ObjectCount();
    if (const Player* ship = run.ship()) r.distance = ship->PlayerTravelDistance();
    r.worstChunkUs = Segment::ChunkMonitor::worstMicroseconds();
    r.worstChunk = Segment::ChunkMonitor::worstChunk();

    std::sort(frameUs.begin(), frameUs.end());
    r.medianUs = Percentile(frameUs, 0.5);
    r.p99Us = Percentile(frameUs, 0.99);
    r.maxUs = frameUs.empty() ? 0 : frameUs.back();
    std::sort(gameUs.begin(), gameUs.end());
    r.gameMedianUs = Percentile(gameUs, 0.5);
    r.gameP99Us = Percentile(gameUs, 0.99);
    r.gameMaxUs = gameUs.empty() ? 0 : gameUs.back();
    r.errors = log.CountLevel(LogLevel::Error);
    r.peakRssKb = PeakRssKb();
    return r;
}

void BM_LevelTenMinutes(benchmark::State& state, const char* level) {
    static const bool tablePrinted = (std::atexit(PrintTable), true);
    (void)tablePrinted;
    for (auto _ : state) {
        LevelFigures r = FlyLevel(level);
        if (!r.entered) state.SkipWithError("the level did not start");
        state.counters["frame_median_us"] = r.medianUs;
        state.counters["frame_p99_us"] = r.p99Us;
        state.counters["frame_max_us"] = r.maxUs;
        state.counters["game_median_us"] = r.gameMedianUs;
        state.counters["game_p99_us"] = r.gameP99Us;
        state.counters["game_max_us"] = r.gameMaxUs;
        state.counters["entry_chunk_us"] = r.entryChunkUs;
        state.counters["worst_chunk_us"] = r.worstChunkUs;
        state.counters["objects_max"] = r.objectsMax;
        state.counters["peak_rss_mb"] = static_cast<double>(r.peakRssKb) / 1024.0;
        Results().push_back(std::move(r));
    }
}
BENCHMARK_CAPTURE(BM_LevelTenMinutes, generator_0, "generator_0")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelTenMinutes, generator_1, "generator_1")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelTenMinutes, generator_2, "generator_2")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelTenMinutes, generator_3, "generator_3")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brisal
