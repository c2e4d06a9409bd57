// Costs of the engine core: per-frame dispatch, instantiation from a warm cache, routine resumes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// The hook is a single float addition, so the dispatch benchmarks measure mostly the engine's cost
// of reaching it.
class Spinner : public Component {
public:
    float angle = 0;
    void OnUpdate() override { angle += 0.5f; }
};

class Waiter : public Component {
public:
    int resumes = 0;
    // Never finishes: each resume adds one and suspends again at the await, so a started routine
    // has work in every later frame.
    Routine Loop() {
        for (;;) {
            co_await WaitNextFrame();
            ++resumes;
        }
    }
};

std::string WriteTemplate50() {
    const auto dir = std::filesystem::temp_directory_path() / "brisal-bench-assets";
    std::filesystem::create_directories(dir);
    std::string children;
    for (int i = 0; i < 49; ++i) {
        if (i) children += ",";
        children += R"({"name": "Part)" + std::to_string(i) +
                    R"(", "position": [1, 0, 0], "components": [{"type": "Spinner", "angle": 1}]})";
    }
    std::ofstream(dir / "Fifty.json")
        << R"({"name": "Fifty", "components": [{"type": "Spinner"}], "children": [)" << children << "]}";
    return dir.string();
}

void RegisterBenchTypes() {
    TypeRegistry::Get().Component<Spinner>("Spinner").Field("angle", &Spinner::angle);
}

void BM_FrameDispatch10kComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) engine.CreateObject("S")->AddComponent<Spinner>();
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.counters["ns_per_component"] = benchmark::Counter(
        10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch10kComponents)->Unit(benchmark::kMicrosecond);

// One hook call: the per-frame pass alone over the same 10,000 components, nothing else of the frame.
void BM_UpdateHookCall10kComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) engine.CreateObject("S")->AddComponent<Spinner>();
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.RunUpdatePass();
    state.counters["ns_per_call"] = benchmark::Counter(
        10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateHookCall10kComponents)->Unit(benchmark::kMicrosecond);

// A frame over objects that carry what level objects carry beside their one updating component:
// components without per-step hooks (a collider-like one here), and parked, inactive objects.
// The figure is a frame's time over the hook calls it makes (the 7,500 active updating
// components): the 22,500 others cost what they cost, but are not counted as work done.
class Inert : public Component {};

void BM_FrameDispatchMixed10k(benchmark::State& state) {
    Engine engine;
    int calls = 0;
    for (int i = 0; i < 10000; ++i) {
        Object* o = engine.CreateObject("S");
        o->AddComponent<Spinner>();
        o->AddComponent<Inert>();
        o->AddComponent<Inert>();
        if (i % 4 == 0)
            o->SetActive(false);
        else
            ++calls;
    }
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.counters["ns_per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatchMixed10k)->Unit(benchmark::kMicrosecond);

// One hook call spread over the types of a real frame of flight in their proportions, as
// BM_FlightCensus counted them at 60 s into generator_0 (259 calls over 22 types: animators 100,
// particle systems 82, bullets 21, chunks 20, turrets 6, path followers, gate hints and animated
// obstacles 5 each, orbs 2, thirteen types with one), scaled to 10,000 components in a shuffled
// order of creation, each with a trivial body of its own type. What it leaves out: the real
// hooks' own work, and the cost of parked and hook-less components (BM_FrameDispatchMixed10k).
template <int N>
class Hooked : public Component {
public:
    float value = 0;
    void OnUpdate() override { value += 1.f + float(N); }
};

using AddHooked = void (*)(Object&);
template <int... N>
constexpr std::array<AddHooked, sizeof...(N)> HookedAdders(std::integer_sequence<int, N...>) {
    return {[](Object& o) { o.AddComponent<Hooked<N>>(); }...};
}

void BM_UpdateHookCallRealFrameTypes(benchmark::State& state) {
    constexpr std::array<int, 22> kCensus = {100, 82, 21, 20, 6, 5, 5, 5, 2, 1, 1,
                                             1,   1,  1,  1,  1, 1, 1, 1, 1, 1, 1};
    constexpr int kCensusTotal = 259, kComponents = 10000;
    constexpr auto kAdders = HookedAdders(std::make_integer_sequence<int, 22>());
    std::vector<int> kinds;
    for (size_t t = 0; t < kCensus.size(); ++t)
        for (int i = 0; i < std::max(1, kCensus[t] * kComponents / kCensusTotal); ++i)
            kinds.push_back(int(t));
    std::mt19937 order(7);
    std::shuffle(kinds.begin(), kinds.end(), order);
    Engine engine;
    for (int kind : kinds) kAdders[size_t(kind)](*engine.CreateObject("S"));
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.RunUpdatePass();
    state.counters["ns_per_call"] = benchmark::Counter(
        double(kinds.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["types"] = double(kCensus.size());
}
BENCHMARK(BM_UpdateHookCallRealFrameTypes)->Unit(benchmark::kMicrosecond);

void BM_Instantiate50ObjectTemplateWarm(benchmark::State& state) {
    RegisterBenchTypes();
    EngineOptions options;
    options.assetDir = WriteTemplate50();
    Engine engine(options);
    // Loading here keeps the file read and parse out of the first timed Instantiate.
    engine.resources().LoadTemplate("Fifty");
    for (auto _ : state) {
        Object* o = Instantiate("Fifty");
        // Teardown is untimed but runs in each iteration, so copies of the 50 objects do not pile
        // up and slow later ones.
        state.PauseTiming();
        Destroy(o);
        engine.ProcessDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectTemplateWarm)->Unit(benchmark::kMicrosecond);

void BM_Resume10kRoutines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) {
        auto* w = engine.CreateObject("W")->AddComponent<Waiter>();
        w->StartRoutine("loop", w->Loop());
    }
    // No untimed step comes first, so the first iteration includes any start-up work; the time
    // reported is for a whole frame.
    for (auto _ : state) engine.Step(1.f / 60.f);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
