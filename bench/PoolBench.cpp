// Spawning and despawning a bullet-like template through the pool against plain instantiate and
// destroy. The headline is BM_PoolVersusInstantiateSynced: there the physics world is brought up
// to date while each instance is out, as it is for every real spawn (a bullet lives through at
// least one physics step), so both sides pay for adding and removing the bodies. BM_PoolVersusInstantiate
// despawns before the world syncs, which no game spawn does: it shows the pool's own book-keeping. Pool and
// plain rounds alternate within the one run, so both meet the same machine load and cache state; the figure
// is the ratio of the two medians. Rounds are timed in this thread's processor time, which other work on a
// busy machine does not inflate. Heap allocations of the pool's steady state are counted by
// brisal_alloc_bench, which alone replaces operator new.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "PoolScene.h"

namespace brisal {
namespace {

double ThreadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double NanosPerPair(int pairs, auto&& pair) {
    const double t0 = ThreadNanos();
    for (int i = 0; i < pairs; ++i) pair(i);
    return (ThreadNanos() - t0) / pairs;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 31 rounds of 5,000 pairs each way, alternating which goes first.
template <typename PoolPair, typename PlainPair>
void PoolAgainstPlain(benchmark::State& state, PoolPair poolPair, PlainPair plainPair) {
    constexpr int kRounds = 31, kPairs = 5000;
    for (auto _ : state) {
        poolPair(0);  // the first instance is made outside the measurement
        std::vector<double> pool, plain;
        for (int round = 0; round < kRounds; ++round) {
            auto poolRound = [&] { pool.push_back(NanosPerPair(kPairs, poolPair)); };
            auto plainRound = [&] { plain.push_back(NanosPerPair(kPairs, plainPair)); };
            if (round % 2 == 0)
                poolRound(), plainRound();
            else
                plainRound(), poolRound();
        }
        const double poolMedian = Median(pool), plainMedian = Median(plain);
        state.counters["pool_ns_per_pair"] = poolMedian;
        state.counters["plain_ns_per_pair"] = plainMedian;
        state.counters["plain_over_pool"] = plainMedian / poolMedian;
    }
}

void BM_PoolVersusInstantiate(benchmark::State& state) {
    bench::PoolScene s;
    PoolAgainstPlain(
        state, [&](int i) { s.PoolPair(i); }, [&](int i) { s.PlainPair(i); });
}
BENCHMARK(BM_PoolVersusInstantiate)->Iterations(1)->Unit(benchmark::kMillisecond);

// With the physics world brought up to date while each instance is out.
void BM_PoolVersusInstantiateSynced(benchmark::State& state) {
    bench::PoolScene s;
    PoolAgainstPlain(
        state, [&](int i) { s.PoolPairSynced(i); }, [&](int i) { s.PlainPairSynced(i); });
}
BENCHMARK(BM_PoolVersusInstantiateSynced)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisal
