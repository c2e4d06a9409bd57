/*
 * Works out the user's data and cache base folders from the environment, falling back to a folder
 * under the home; XdgBaseFolder makes the choice from its arguments alone.
 */
#include "platform/storage/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// Stops at one character, so "/" stays the root instead of becoming empty.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

const char* AccountHome() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
    // Reached when HOME is unset, empty or relative. pw_dir points into storage that a later
    // getpwuid call may overwrite, so the result must be copied before then.
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

std::string UserBase(const char* name, std::string_view fallbackUnderHome) {
    const char* value = std::getenv(name);
    const std::string base = XdgBaseFolder(value, AccountHome(), fallbackUnderHome);
    // A variable set to an empty string is logged too; an unset one is not.
    if (value && !IsAbsolute(value))
        Log::Warning("{}=\"{}\" is not an absolute path; ignored as the XDG rules say, using {}", name, value,
                     base.empty() ? std::string("no folder") : base);
    return base;
}

}  // namespace

std::string XdgBaseFolder(const char* variable, const char* home, std::string_view fallbackUnderHome) {
    if (IsAbsolute(variable)) return WithoutTrailingSlashes(variable);
    if (!IsAbsolute(home)) return {};
    // A home of "/" gets no second slash: with ".cache" it gives "/.cache".
    return WithoutTrailingSlashes(home) + (home[1] ? "/" : "") + std::string(fallbackUnderHome);
}

std::string UserDataHome() {
    return UserBase("XDG_DATA_HOME", ".local/share");
}
std::string UserCacheHome() {
    return UserBase("XDG_CACHE_HOME", ".cache");
}

}  // namespace brisal
