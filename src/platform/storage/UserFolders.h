#pragma once
// Where a desktop keeps a user's files for a program, by the XDG base directory rules: data under
// $XDG_DATA_HOME (default ~/.local/share), caches under $XDG_CACHE_HOME (default ~/.cache). The
// rules say a variable that is empty or holds a relative path is ignored, as if it were unset;
// SDL would take it as it stands and put the saves at /brisal/brisal or under the current folder.

#include <string>
#include <string_view>

namespace brisal {

// The base folder `variable` names, or `home`/`fallbackUnderHome` when the variable is unset,
// empty or relative. Empty when `home` is not an absolute path either. No trailing slash.
std::string XdgBaseFolder(const char* variable, const char* home, std::string_view fallbackUnderHome);

// The same for this process: XDG_DATA_HOME and XDG_CACHE_HOME, with $HOME (or, when it is not an
// absolute path, the account's home folder). A variable that is set but ignored is logged.
std::string UserDataHome();
std::string UserCacheHome();

}  // namespace brisal
