// Heap allocations per pooled spawn/despawn pair once the pool is warm (the target is none). Built
// as its own program, brisal_alloc_bench, because counting needs operator new replaced, which
// would slow every other benchmark if it lived in brisal_bench; the physics library's own
// allocator is counted by the physics world.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "PoolScene.h"

namespace {
std::atomic<std::uint64_t> g_news{0};
}

// Heap allocations made so far by the whole program (read by the combat benchmark).
std::uint64_t BenchHeapAllocations() { return g_news.load(std::memory_order_relaxed); }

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

// Allocations per pair once 1,000 pairs have let the containers reach their size.
template <typename Pair>
void CountPairs(benchmark::State& state, Pair pair) {
    for (int i = 0; i < 1000; ++i) pair(i);
    std::uint64_t pairs = 0;
    const std::uint64_t news = g_news.load();
    const std::uint64_t library = PhysicsWorld::LibraryAllocationCount();
    for (auto _ : state) pair(static_cast<int>(pairs++));
    state.counters["new_per_pair"] = static_cast<double>(g_news.load() - news) / static_cast<double>(pairs);
    state.counters["bullet_allocs_per_pair"] =
        static_cast<double>(PhysicsWorld::LibraryAllocationCount() - library) / static_cast<double>(pairs);
}

void BM_PoolSteadyStateAllocations(benchmark::State& state) {
    bench::PoolScene s;
    CountPairs(state, [&](int i) { s.PoolPair(i); });
}
BENCHMARK(BM_PoolSteadyStateAllocations)->Unit(benchmark::kMicrosecond);

// With the physics world brought up to date while each instance is out.
void BM_PoolSteadyStateAllocationsSynced(benchmark::State& state) {
    bench::PoolScene s;
    CountPairs(state, [&](int i) { s.PoolPairSynced(i); });
}
BENCHMARK(BM_PoolSteadyStateAllocationsSynced)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
