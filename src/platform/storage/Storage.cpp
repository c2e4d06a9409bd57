/*
 * Makes sure the data directory exists, builds the preference and record stores on it, and works
 * out a default per-user directory. A directory that cannot be made is logged and kept as a flag
 * instead of stopping construction, so both stores are built either way.
 */
#include "platform/storage/Storage.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"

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

// HOME wins over the user database, and an empty HOME counts as unset. The result is empty when
// neither gives a directory.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::string DefaultDataDirectory() {
    if (char* sdlPath = SDL_GetPrefPath("brisal", "brisal")) {
        // SDL allocated this string, so it is copied before SDL_free releases it.
        std::string path = sdlPath;
        SDL_free(sdlPath);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (!path.empty()) return path;
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / "brisal").string();
    const std::string home = HomeDirectory();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "brisal").string();
    Log::Warning("Storage: no home directory found; saving under the current folder");
    std::error_code ec;
    return (fs::current_path(ec) / "brisal-data").string();
}

}  // namespace brisal
