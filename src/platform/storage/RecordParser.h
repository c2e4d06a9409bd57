#pragma once
// The one way a saved record's bytes become JSON. The data folder is outside data: a cloud restore,
// a full disk or a curious player can leave anything in it, so a record is refused, before any
// tree is built, when it is bigger or nested deeper than any record the game writes. A refused
// record counts as damaged, like one that does not parse.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brisal {

// Far beyond the few kilobytes and few levels of every record the game writes.
inline constexpr std::size_t kMostRecordBytes = 4 * 1024 * 1024;
inline constexpr int kMostRecordDepth = 64;

struct ParsedRecord {
    std::optional<nlohmann::json> value;
    std::string error;  // why there is no value, for the log
};

ParsedRecord ParseRecord(std::string_view bytes);

}  // namespace brisal
