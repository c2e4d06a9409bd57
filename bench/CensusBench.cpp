// What a real frame of flight holds, counted on the booted game flying generator_0 headless for
// ten simulated minutes with the autopilot (the ship kept indestructible): the components whose
// per-frame hook runs, by type (which sets the proportions of the mixed hook benchmark), and the
// objects alive by name at 1, 2, 5 and 10 minutes, so whatever accumulates over a run shows as a
// name whose count climbs. Prints its tables when it ends; times nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/GameModule.h"
#include "level/AutopilotRun.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "ship/Player.h"

namespace brisal {
namespace {

constexpr float kFrame = 1.f / 60.f;

bool Updates(Component& c) {
    const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(c));
    const StepCalls* calls = info ? info->stepCalls : nullptr;
    return c.enabled() && c.object().activeInHierarchy() &&
           (!calls || calls->call[Component::kUpdateHook] != nullptr);
}

std::string TypeName(Component& c) {
    const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(c));
    return info ? info->name : typeid(c).name();
}

// Objects by name; a pooled instance parked inactive counts under its name too.
std::map<std::string, int> ObjectsByName(const Engine& engine) {
    std::map<std::string, int> out;
    for (const auto& o : engine.objects()) ++out[o->name()];
    return out;
}

void PrintHookCensus(Engine& engine) {
    std::map<std::string, int> byType;
    int total = 0;
    for (const auto& o : engine.objects())
        for (const auto& c : o->components())
            if (Updates(*c)) {
                ++byType[TypeName(*c)];
                ++total;
            }
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [name, n] : byType) sorted.emplace_back(n, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("\nPer-frame hooks due at 60 s of flight: %d calls over %zu types\n", total, sorted.size());
    for (const auto& [n, name] : sorted)
        std::printf("  %5d  %5.1f %%  %s\n", n, 100.0 * n / total, name.c_str());
}

void BM_FlightCensus(benchmark::State& state) {
    for (auto _ : state) {
        LogCapture log([](LogLevel, std::string_view) { return false; });
        const std::string dataDir = testing::MakeTempDir("brisal-census-");
        {
            auto engine = std::make_unique<Engine>(EngineOptions{});
            RegisterPlatformTypes();
            RegisterGameTypes();
            InstallStorage(*engine, dataDir);
            InstallPlatformSystems(*engine, PlatformSetup{});
            InstallGameLayers(*engine);
            testing::AutopilotRun run(*engine);
            engine->scenes().LoadScene("Boot");
            for (int i = 0; i < 10; ++i) engine->Step(kFrame);
            if (!run.Enter("generator_0")) {
                state.SkipWithError("the level could not be entered");
                break;
            }
            if (Player* ship = run.ship()) ship->setIndestructable(true);
            const std::vector<int> minutesAt = {1, 2, 5, 10};
            std::vector<std::map<std::string, int>> counts;
            std::vector<int> totals;
            double flown = 0;
            for (int minutes : minutesAt) {
                for (; flown < minutes * 60.0; flown += kFrame) engine->Step(kFrame);
                if (minutes == 1) PrintHookCensus(*engine);
                counts.push_back(ObjectsByName(*engine));
                totals.push_back(engine->ObjectCount());
            }
            std::printf(
                "\nObjects alive by name (those whose count changes by 10 or more from 1 to 10 min):\n");
            std::printf("  %-32s %7s %7s %7s %7s\n", "name", "1 min", "2 min", "5 min", "10 min");
            std::printf("  %-32s %7d %7d %7d %7d\n", "(all)", totals[0], totals[1], totals[2], totals[3]);
            std::map<std::string, bool> names;
            for (const auto& c : counts)
                for (const auto& [name, n] : c) names[name] = true;
            for (const auto& [name, unused] : names) {
                auto at = [&](size_t i) {
                    auto it = counts[i].find(name);
                    return it == counts[i].end() ? 0 : it->second;
                };
                if (std::abs(at(3) - at(0)) < 10) continue;
                std::printf("  %-32s %7d %7d %7d %7d\n", name.substr(0, 32).c_str(), at(0), at(1), at(2),
                            at(3));
            }
            std::fflush(stdout);
        }
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}
BENCHMARK(BM_FlightCensus)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brisal
