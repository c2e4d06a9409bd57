#include "platform/storage/Storage.h"

#include <SDL.h>

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/storage/UserFolders.h"

namespace brisal {
namespace fs = std::filesystem;

// Members are built in the order the class declares them: the directory is prepared before a store
// gets its path, and preferences_ exists before objects_ is given it. Keep that order when adding
// members.
Storage::Storage(const std::string& dataDir)
    : dataDir_(dataDir),
      directoryUsable_(PrepareDirectory(dataDir)),
      preferences_(dataDir),
      objects_(preferences_, (fs::path(dataDir) / "records").string()) {}

bool Storage::PrepareDirectory(const std::string& dataDir) {
    if (dataDir.empty()) {
        Log::Error("Storage: no data directory given; nothing will be saved");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec && fs::is_directory(dataDir, ec)) return true;
    Log::Error("Storage: cannot create the data directory {}: {}; nothing will be saved", dataDir,
               ec ? ec.message() : "a file is in the way");
    return false;
}

namespace {
// Where nothing better is known: SDL's answer for the platform, else the current folder.
std::string PlatformDataDirectory() {
    if (char* sdlPath = SDL_GetPrefPath("brisal", "brisal")) {
        std::string path = sdlPath;
        SDL_free(sdlPath);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (!path.empty()) return path;
    }
    Log::Warning("Storage: no home directory found; saving under the current folder");
    std::error_code ec;
    return (fs::current_path(ec) / "brisal-data").string();
}
}  // namespace

std::string DefaultDataDirectory() {
#if defined(__EMSCRIPTEN__)
    return kBrowserDataFolder;
#elif defined(__linux__)
    // The XDG rules before SDL, which would take an empty or relative XDG_DATA_HOME as it stands.
    // The layout is SDL's own (<data home>/<maker>/<game>), where the saves have always been.
    if (const std::string base = UserDataHome(); !base.empty()) return base + "/brisal/brisal";
#endif
    return PlatformDataDirectory();
}

std::string DefaultCacheDirectory() {
#if defined(__EMSCRIPTEN__)
    return "/tmp/brisal-cache";  // kept in memory: nothing there is worth the browser's storage
#elif defined(__linux__)
    if (const std::string base = UserCacheHome(); !base.empty()) return base + "/brisal";
#endif
    return {};
}

}  // namespace brisal
