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

void BM_PoolSteadyStateAllocations(benchmark::State& state) {
    bench::PoolScene s;
    for (int i = 0; i < 1000; ++i) s.PoolPair(i);  // warm-up: containers reach their size
    std::uint64_t pairs = 0;
    const std::uint64_t news = bench::HeapAllocations().allocations;
    const std::uint64_t library = PhysicsWorld::LibraryAllocationCount();
    for (auto _ : state) s.PoolPair(static_cast<int>(pairs++));
    state.counters["new_per_pair"] = static_cast<double>(bench::HeapAllocations().allocations - news) / static_cast<double>(pairs);
    state.counters["bullet_allocs_per_pair"] =
        static_cast<double>(PhysicsWorld::LibraryAllocationCount() - library) / static_cast<double>(pairs);
}
BENCHMARK(BM_PoolSteadyStateAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
