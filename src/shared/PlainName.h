#pragma once
// A level id or scene name from outside (a save, the command line) names a file under the asset
// folder; only plain names of letters, digits, '_' and '-' may, so none can reach another folder.

#include <algorithm>
#include <cctype>
#include <string>

namespace brisal {

inline bool IsPlainName(const std::string& name) {
    constexpr size_t kMaxLength = 64;
    return !name.empty() && name.size() <= kMaxLength &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

}  // namespace brisal
