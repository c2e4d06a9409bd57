#pragma once
// Game-controller mapping files: text in SDL's mapping format, one controller per line, as
// community databases publish them ("gamecontrollerdb.txt"). The window loads the one in the data
// folder, then the one SDL_GAMECONTROLLERCONFIG_FILE names, so a pad SDL does not know still gets
// its buttons and sticks named. Every problem (no such file, a folder, too large, unreadable, no
// mapping in it) is one log line and the game goes on with SDL's own mappings.

#include <cstddef>
#include <optional>
#include <string>

namespace brisal {

// Community databases are a few hundred kilobytes; anything far larger is not a mapping file.
inline constexpr std::size_t kMaxGamepadMappingBytes = 4u << 20;

// The file's text, or nothing (with one warning) when it is missing, not a regular file, larger
// than maxBytes or unreadable. Its size is checked before anything is read.
std::optional<std::string> ReadGamepadMappingFile(const std::string& path,
                                                  std::size_t maxBytes = kMaxGamepadMappingBytes);

// Reads the file and hands its mappings to SDL (the game-controller subsystem must be running).
// The number of mappings SDL took; 0 after the one log line saying why none were.
int LoadGamepadMappings(const std::string& path, std::size_t maxBytes = kMaxGamepadMappingBytes);

}  // namespace brisal
