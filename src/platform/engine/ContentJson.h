#pragma once
// Reading content files (templates, scenes, data assets, clips) safely: a file must be a regular
// file no bigger than kMaxContentBytes, and its JSON may nest at most kMaxContentDepth levels. Both
// are checked while reading, before any tree is built or copied, so a damaged or hostile file costs
// one log line instead of the stack or the memory.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brisal {

// Far beyond anything authored (the deepest shipped file nests a dozen levels).
inline constexpr int kMaxContentDepth = 64;
// The largest shipped file is some 15 KB.
inline constexpr std::size_t kMaxContentBytes = 4u << 20;

struct ContentText {
    std::optional<std::string> bytes;
    std::string error;  // why there are no bytes: "missing", "not a regular file", "larger than ..."
    bool missing = false;
};

// The bytes of a content file, or why it cannot be read.
ContentText ReadContentFile(const std::filesystem::path& file);

struct ContentJson {
    std::optional<nlohmann::json> json;
    // Without the parser's exception tag: "parse error at line 1, column 4: ...", "nested deeper
    // than 64 levels", "number overflow parsing '1e400'".
    std::string error;
    std::size_t byte = 0;  // where a syntax error was found; 0 for the other faults
};

// Parses content text (comments allowed), refusing text nested deeper than kMaxContentDepth,
// longer than kMaxContentBytes, or holding a number no double can hold.
ContentJson ParseContentJson(std::string_view text);

}  // namespace brisal
