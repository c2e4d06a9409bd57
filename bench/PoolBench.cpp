// Spawning and despawning a bullet-like template through the pool against plain instantiate and
// destroy, and the heap allocations of the pool's steady state: operator new is counted here and
// the physics library's own allocator by the physics world.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/pool/ObjectPool.h"

namespace {
std::atomic<std::uint64_t> g_news{0};
}

void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace brisal {
namespace {

constexpr const char* kBullet = "Bench/Bullet";

// A fresh engine over a temporary asset folder holding a bullet: a kinematic body, a trigger
// sphere and a trail child.
struct PoolScene {
    PoolScene() {
        dir = std::filesystem::temp_directory_path() / ("brisal-poolbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Bench");
        std::ofstream(dir / "Bench" / "Bullet.json") << R"({"name": "Bullet", "layer": "Bullet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}],
            "children": [{"name": "Trail"}, {"name": "Body", "components": [{"type": "BoxCollider"}]}]})";
        RegisterPhysicsTypes();
        EngineOptions options;
        options.assetDir = dir.string();
        engine = std::make_unique<Engine>(options);
        InstallPhysics(*engine);
        pool = &InstallPool(*engine);
        parent = engine->CreateObject("Bullets");
    }
    ~PoolScene() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void PoolPair(int i) {
        Object* o = pool->Spawn(kBullet, Vec3(0, 0, static_cast<float>(i % 50)), Quat(1, 0, 0, 0), &parent->transform());
        pool->Despawn(o);
    }
    void PlainPair(int i) {
        Object* o = Instantiate(kBullet, Vec3(0, 0, static_cast<float>(i % 50)), Quat(1, 0, 0, 0), &parent->transform());
        engine->Destroy(o);
        engine->ProcessDestroys();
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    ObjectPool* pool = nullptr;
    Object* parent = nullptr;
};

double NanosPerPair(int pairs, auto&& pair) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < pairs; ++i) pair(i);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / pairs;
}

// 100,000 pairs each way; the ratio is plain time over pool time.
void BM_PoolVersusInstantiate100k(benchmark::State& state) {
    PoolScene s;
    constexpr int kPairs = 100000;
    for (auto _ : state) {
        s.PoolPair(0);  // the first instance is made outside the measurement
        const double pool = NanosPerPair(kPairs, [&](int i) { s.PoolPair(i); });
        const double plain = NanosPerPair(kPairs, [&](int i) { s.PlainPair(i); });
        state.counters["pool_ns_per_pair"] = pool;
        state.counters["plain_ns_per_pair"] = plain;
        state.counters["plain_over_pool"] = plain / pool;
    }
}
BENCHMARK(BM_PoolVersusInstantiate100k)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations per spawn/despawn pair once the pool is warm (target 0).
void BM_PoolSteadyStateAllocations(benchmark::State& state) {
    PoolScene s;
    for (int i = 0; i < 1000; ++i) s.PoolPair(i);  // warm-up: containers reach their size
    std::uint64_t pairs = 0;
    const std::uint64_t news = g_news.load();
    const std::uint64_t library = PhysicsWorld::LibraryAllocationCount();
    for (auto _ : state) s.PoolPair(static_cast<int>(pairs++));
    state.counters["new_per_pair"] = static_cast<double>(g_news.load() - news) / pairs;
    state.counters["bullet_allocs_per_pair"] =
        static_cast<double>(PhysicsWorld::LibraryAllocationCount() - library) / pairs;
}
BENCHMARK(BM_PoolSteadyStateAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal

// Heap allocations made so far by the whole benchmark process (read by the combat benchmark).
std::uint64_t BenchHeapAllocations() { return g_news.load(std::memory_order_relaxed); }
