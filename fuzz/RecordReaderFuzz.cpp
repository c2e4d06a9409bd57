// Stores arbitrary bytes where the game keeps its saved records, each with its backup, and lets the
// game load them as a launch over damaged or hand-edited saves would: the save manager reads the
// main record, and the player-data and ship-record services are made from their templates, read
// theirs and are taken down again. Only the records' places in the stores are assumed, so the
// target follows whatever the loading code does.
//
// An input is up to eight parts separated by a line "--8<--": the main record, its backup, the
// player progress record, its backup, the active ship's legacy record, its backup, the one-run
// modifiers, their backup. A part that is not there, or is "<none>", is a record that is not
// stored; an empty part is an empty stored value. A plain saved record (no separator) is the main
// record with no backup.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameModule.h"
#include "core/Bootstrap.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/storage/ObjectStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageModule.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\n--8<--\n";
constexpr std::string_view kNotStored = "<none>";

struct Game {
    std::string dataDir;
    std::unique_ptr<brisal::Engine> engine;
    brisal::SaveDataManager* manager = nullptr;
};

// Where each part goes: a record key, its store, and whether the part is the backup.
struct Place {
    std::string key;
    brisal::StoreTarget target;
    bool backup;
};

std::vector<Place> Places() {
    using brisal::StoreTarget;
    const std::string ship = brisal::ShipData::filenameById(0);
    std::vector<Place> places;
    for (const auto& [key, target] :
         {std::pair{std::string(brisal::SaveDataManager::kRecordKey), StoreTarget::Preferences},
          {brisal::PlayerData::filename(), StoreTarget::Preferences},
          {ship, StoreTarget::File},
          {std::string("mods"), StoreTarget::File}}) {
        places.push_back({key, target, false});
        places.push_back({key, target, true});
    }
    return places;
}

std::vector<std::string_view> Split(std::string_view input, size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const size_t at = input.find(kSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(input);
    return parts;
}

// Files that do not depend on the input: in memory when the machine has a memory file system.
std::string MakeDataDir() {
    const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = (base / "brisal-fuzz-records-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    return made;
}

// Made once and never taken down: the services' statics would be gone before a teardown at exit
// could reach them.
Game& TheGame() {
    static Game* game = [] {
        auto* g = new Game;
        g->dataDir = MakeDataDir();
        g->engine = std::make_unique<brisal::Engine>(brisal::EngineOptions{});
        brisal::RegisterPlatformTypes();
        brisal::RegisterGameTypes();
        brisal::InstallStorage(*g->engine, g->dataDir);
        // The catalogue the loaded ships are checked against, and the rank table of the progress record.
        brisal::Bootstrap::InstanceTemplate("GameData/GameDataManager");
        g->manager = g->engine->CreateObject(brisal::Bootstrap::kDependenciesName)
                         ->AddComponent<brisal::SaveDataManager>();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(TheGame().dataDir, ec);
        });
        return g;
    }();
    return *game;
}

// Every input starts from empty stores; damaged records are kept aside in files, which would
// otherwise pile up.
void ClearStores(const Game& g) {
    brisal::Records().RemoveAll();
    brisal::Prefs().DeleteAll();
    brisal::Records().Remove(brisal::SaveDataManager::kDamagedCopyKey, brisal::StoreTarget::File);
    std::error_code ec;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::recursive_directory_iterator(g.dataDir, ec))
        if (entry.is_regular_file(ec) && entry.path().filename().string().find(".bad-") != std::string::npos)
            kept.push_back(entry.path());
    for (const fs::path& file : kept) fs::remove(file, ec);
}

void Store(const Place& place, std::string_view bytes) {
    using brisal::ObjectStore;
    if (place.target == brisal::StoreTarget::Preferences) {
        brisal::Prefs().SetString(place.backup ? ObjectStore::PreferenceBackupKeyFor(place.key)
                                               : ObjectStore::PreferenceKeyFor(place.key),
                                  bytes);
        return;
    }
    const std::optional<std::string> name = ObjectStore::FileNameForKey(place.key);
    if (!name) std::abort();
    const fs::path file =
        fs::path(brisal::Records().RecordsDirectory()) / (*name + (place.backup ? ".bak" : ""));
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // BRISAL_FUZZ_LOG=1 shows the game's log lines, to see what an input does.
    brisal::Log::SetEchoToStderr(std::getenv("BRISAL_FUZZ_LOG") != nullptr);
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& g = TheGame();
    static const std::vector<Place> places = Places();
    ClearStores(g);
    const std::vector<std::string_view> parts =
        Split(std::string_view(reinterpret_cast<const char*>(data), size), places.size());
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != kNotStored) Store(places[i], parts[i]);

    g.manager->Load();
    brisal::Object* player = brisal::Bootstrap::InstanceTemplate("GameData/PlayerData");
    brisal::Object* ships = brisal::Bootstrap::InstanceTemplate("GameData/ShipData/ShipData");
    // One frame: the services start, a mended main record is written back, and both go again.
    brisal::Destroy(player);
    brisal::Destroy(ships);
    g.engine->Step(1.f / 60.f);
    return 0;
}
