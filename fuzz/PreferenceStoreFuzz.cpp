// Puts arbitrary bytes where the preference store keeps its database file (and, after a line
// "--8<--", its write-ahead log), opens the store as a launch would, and reads back what the game
// reads first: the main record and the player progress record through the record store, and the
// plain preferences. A file SQLite refuses is set aside and what can still be read is carried into
// a fresh store, so the damaged-store salvage runs on every input that is not a sound database.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/storage/ObjectStore.h"
#include "platform/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\n--8<--\n";

// In memory when the machine has a memory file system; removed when the fuzzer ends. Never
// destroyed, so the removal at exit still finds the name.
const std::string& DataDir() {
    static const std::string* dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = (base / "brisal-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return new std::string(pattern);
    }();
    return *dir;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ClearDataDir() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(DataDir(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // BRISAL_FUZZ_LOG=1 shows the game's log lines, to see what an input does.
    brisal::Log::SetEchoToStderr(std::getenv("BRISAL_FUZZ_LOG") != nullptr);
    DataDir();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(DataDir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearDataDir();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t at = input.find(kSeparator);
    const fs::path database = fs::path(DataDir()) / "prefs.sqlite";
    WriteFile(database, input.substr(0, at));
    if (at != std::string_view::npos)
        WriteFile(database.string() + "-wal", input.substr(at + kSeparator.size()));
    {
        brisal::PreferenceStore prefs(DataDir());
        brisal::ObjectStore records(prefs, DataDir() + "/records");
        records.ReadWithDetails("SaveData", brisal::StoreTarget::Preferences, brisal::RecordKind::Object);
        records.Read("player_data", brisal::StoreTarget::Preferences, brisal::RecordKind::Object);
        prefs.GetInt("playsSinceFortuneWheel");
        prefs.GetInt("LastDailyRewardIndex");
        prefs.GetString("LastDailyRewardTime");
        // The first write of a session, into whatever the store made of the file.
        prefs.SetInt("playsSinceFortuneWheel", 1);
    }
    return 0;
}
