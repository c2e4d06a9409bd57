// The cost of one durable record write, as the game pays it when it saves: the record reaches
// the disk (file synced, rename, folder synced; or an SQLite commit with a synced log) before the
// call returns. Runs in a fresh folder under $TMPDIR (or /tmp); put that on the disk you care about.
// A disk's sync time varies a great deal from write to write, so each write is timed on its own and
// the median, 99th percentile and slowest are reported beside the mean.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Storage.h"

namespace brisal {
namespace {

class BenchFolder {
public:
    BenchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "brisal-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Times each call of write() and reports the median, 99th percentile and slowest in microseconds.
template <typename Write>
void TimeEach(benchmark::State& state, Write&& write) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!write()) {
            state.SkipWithError("write failed");
            break;
        }
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double p) {
        return us[std::min(us.size() - 1, static_cast<size_t>(p * static_cast<double>(us.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
    state.SetItemsProcessed(static_cast<std::int64_t>(us.size()));
}

// A save of the size the game's progress record has: a few dozen fields and a list.
nlohmann::json ProgressRecord(std::int64_t n) {
    nlohmann::json ships = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) ships.push_back({{"id", i}, {"owned", i % 2 == 0}, {"upgrades", {1, 2, 3}}});
    return {{"saveCount", n}, {"coins", 1000 + n}, {"bestDistance", 4321.5}, {"ships", ships}};
}

void RecordWrite(benchmark::State& state, StoreTarget target) {
    BenchFolder folder;
    if (folder.Path().empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    Storage storage(folder.Path());
    std::int64_t n = 0;
    TimeEach(state, [&] { return storage.Objects().Write("progress", ProgressRecord(++n), target); });
}

void BM_DurableRecordWrite_File(benchmark::State& state) {
    RecordWrite(state, StoreTarget::File);
}
void BM_DurableRecordWrite_Preferences(benchmark::State& state) {
    RecordWrite(state, StoreTarget::Preferences);
}

void BM_DurablePreferenceSetInt(benchmark::State& state) {
    BenchFolder folder;
    Storage storage(folder.Path());
    int n = 0;
    TimeEach(state, [&] { return storage.Preferences().SetInt("coins", ++n); });
}

// A fixed count of writes, so the 99th percentile stands on enough of them.
BENCHMARK(BM_DurableRecordWrite_File)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableRecordWrite_Preferences)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurablePreferenceSetInt)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
