// Heap allocations per pooled spawn/despawn pair once the pool is warm (the target is none). Built
// as its own program, brisal_alloc_bench, because counting needs operator new replaced (see
// CountingAllocator.h), which would slow every other benchmark if it lived in brisal_bench; the
// physics library's own allocator is counted by the physics world.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "CountingAllocator.h"
#include "PoolScene.h"

namespace brisal {
namespace {

// Allocations per pair once 1,000 pairs have let the containers reach their size.
template <typename Pair>
void CountPairs(benchmark::State& state, Pair pair) {
    for (int i = 0; i < 1000; ++i) pair(i);
    std::uint64_t pairs = 0;
    const std::uint64_t news = bench::HeapAllocations().allocations;
    const std::uint64_t library = PhysicsWorld::LibraryAllocationCount();
    for (auto _ : state) pair(static_cast<int>(pairs++));
    state.counters["new_per_pair"] =
        static_cast<double>(bench::HeapAllocations().allocations - news) / static_cast<double>(pairs);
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
