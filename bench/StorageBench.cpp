// The cost of one durable record write, as the game pays it when it saves: the record reaches
// the disk (file synced, rename, folder synced; or an SQLite commit with a synced log) before the
// call returns. Runs in a fresh folder under $TMPDIR (or /tmp); put that on the disk you care about.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    for (auto _ : state) {
        if (!storage.Objects().Write("progress", ProgressRecord(++n), target)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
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
    for (auto _ : state) storage.Preferences().SetInt("coins", ++n);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DurableRecordWrite_File)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableRecordWrite_Preferences)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurablePreferenceSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
