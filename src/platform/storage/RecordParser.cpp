/*
 * Turns a record's bytes into JSON or a readable reason for refusing them, checking size first,
 * then nesting, before the parser runs.
 */
#include "platform/storage/RecordParser.h"

#include <fmt/format.h>

#include "platform/engine/JsonDepth.h"

namespace brisal {

ParsedRecord ParseRecord(std::string_view bytes) {
    ParsedRecord result;
    if (bytes.size() > kMostRecordBytes) {
        result.error =
            fmt::format("it is {} bytes, more than the {} a record may hold", bytes.size(), kMostRecordBytes);
        return result;
    }
    if (JsonNestsDeeperThan(bytes, kMostRecordDepth, /*ignoreComments=*/false)) {
        result.error = fmt::format("it is nested more than {} levels deep", kMostRecordDepth);
        return result;
    }
    try {
        result.value = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
        // A failed parse throws before the assignment, so value keeps its initial state and only
        // error is filled.
        result.error = e.what();
    }
    return result;
}

}  // namespace brisal
