// Stores arbitrary bytes where the game keeps its main saved record and lets the save manager load
// them, exactly as a launch over a damaged or hand-edited save would. Only the record's place in
// the preference store is assumed, so the target follows whatever the loading code does.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameModule.h"
#include "core/Bootstrap.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/storage/ObjectStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageModule.h"

namespace {

struct Game {
    std::string dataDir;
    std::unique_ptr<brisal::Engine> engine;
    brisal::SaveDataManager* manager = nullptr;
};

// Files that do not depend on the input: in memory when the machine has a memory file system.
std::string MakeDataDir() {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = (base / "brisal-fuzz-records-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    return made;
}

Game& TheGame() {
    static Game game = [] {
        Game g;
        g.dataDir = MakeDataDir();
        g.engine = std::make_unique<brisal::Engine>(brisal::EngineOptions{});
        brisal::RegisterPlatformTypes();
        brisal::RegisterGameTypes();
        brisal::InstallStorage(*g.engine, g.dataDir);
        // The catalogue the loaded ships are checked against.
        brisal::Bootstrap::InstanceTemplate("GameData/GameDataManager");
        g.manager = g.engine->CreateObject(brisal::Bootstrap::kDependenciesName)->AddComponent<brisal::SaveDataManager>();
        return g;
    }();
    return game;
}

// Damaged records are kept aside in files; without this every input would leave some behind.
void RemoveKeptCopies(const Game& g) {
    brisal::Records().Remove(brisal::SaveDataManager::kDamagedCopyKey, brisal::StoreTarget::File);
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(g.dataDir, ec))
        if (entry.is_regular_file(ec) && entry.path().filename().string().find(".bad-") != std::string::npos)
            std::filesystem::remove(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brisal::Log::SetEchoToStderr(false);
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& g = TheGame();
    const std::string key = brisal::SaveDataManager::kRecordKey;
    brisal::Prefs().DeleteKey(brisal::ObjectStore::PreferenceBackupKeyFor(key));
    brisal::Prefs().SetString(brisal::ObjectStore::PreferenceKeyFor(key),
                              std::string_view(reinterpret_cast<const char*>(data), size));
    g.manager->Load();
    RemoveKeptCopies(g);
    return 0;
}
