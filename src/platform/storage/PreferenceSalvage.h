#pragma once
// What can still be read from a preference store SQLite refuses to use (a damaged page, a file cut
// short): plain queries over the damaged file, read-only, from both ends of the key order, so the
// rows before the first bad page and those after the last one are kept. Internal to the storage
// module.

#include <cstdint>
#include <map>
#include <string>

namespace brisal::prefs_salvage {

struct Value {
    bool integer = false;
    std::int64_t number = 0;
    std::string text;
};
using Values = std::map<std::string, Value>;

// Nothing when the file cannot be opened at all. Reads only a regular file of a sane size.
Values ReadWhatRemains(const std::string& path);

}  // namespace brisal::prefs_salvage
