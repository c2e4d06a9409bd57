#pragma once
// Reads a clip's JSON into a ClipDefinition, checking every field: an unknown field, a wrong type,
// a value out of range or an unreadable note stops the read with one message naming the JSON
// location ("/layers/0/wave: expected one of sine, square, triangle, saw, noise").

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/ClipDefinition.h"

namespace brisal {

struct ClipParseResult {
    std::optional<ClipDefinition> clip;  // empty when the JSON is wrong
    std::string error;                   // "<JSON pointer>: <what is wrong>"
    std::vector<std::string> warnings;   // entries beyond the limits below, which are left out
};

class ClipParser {
public:
    static ClipParseResult Parse(const nlohmann::json& root);

    // "C4:1", "F#3:0.5", "Bb2:2", "R:0.5" (a rest); false when the text is not a note.
    static bool ParseNote(const std::string& text, Note& out);

    // Longest clip accepted, so a typo in a duration cannot fill memory.
    static constexpr double kMaxSeconds = 60.0;
    // Most entries read, so a pasted block cannot make loading synthesise for minutes; the
    // shipped clips use a handful of each.
    static constexpr std::size_t kMaxLayers = 32;
    static constexpr std::size_t kMaxTracks = 16;
    static constexpr std::size_t kMaxNotes = 4096;
};

}  // namespace brisal
