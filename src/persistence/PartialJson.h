#pragma once
// Reads what survives of JSON text that was cut short or damaged part-way (a write torn by a crash,
// a hand edit gone wrong): everything up to the first fault. Values that may be wrong are left
// out rather than guessed: a number the text ends inside (12345 cut to 12) or that the fault
// follows at once (12x45), and every array still open at the fault (its length would be wrong).
// Objects still open keep their whole members. Nesting deeper than a record may (kMostRecordDepth)
// is a fault like any other, and text longer than a record may be reads as nothing.

#include <nlohmann/json.hpp>
#include <string_view>

namespace brisal {

// The readable beginning of text: a whole document when the text parses, else the values read
// before the fault (null when not even the first value began).
nlohmann::json ReadableBeginning(std::string_view text);

}  // namespace brisal
