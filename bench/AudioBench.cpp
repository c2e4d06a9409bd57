// The game's mixer at work: one 1024-frame buffer (what SDL asks for every 23 ms at 44.1 kHz) of
// the game's real clips playing at once, limiter on. The audio thread has 23 ms for it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/audio/ClipCache.h"
#include "platform/audio/VoiceMixer.h"

namespace brisal {
namespace {

void BM_MixBuffer(benchmark::State& state) {
    const AudioFormat format{44100, 2};
    ClipCache clips(BRISAL_ASSET_DIR, format);
    VoiceMixer mixer(format);
    const char* names[] = {"Audio/Shot", "Audio/Explosion", "Audio/KillBurst",
                           "Audio/Hit",  "Audio/Coin",      "Audio/Death"};
    const int voices = static_cast<int>(state.range(0));
    std::vector<std::int16_t> out(1024 * 2);
    // Looping, so the same voices sound in every buffer.
    for (int i = 0; i < voices; ++i) mixer.Play(clips.Get(names[i % 6]), {}, true);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
