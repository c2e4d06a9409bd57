#pragma once
// Turns what the record store found under "SaveData" into the saved game, touching no store: the
// record it could use (the current version or its backup) and, when the current version could not
// be used, that version's bytes. Their readable beginning (a write torn part-way) is newer than the
// backup and wins field by field. Stored values the reader would lose are mended first, and every
// value is brought into its range after. Each change is logged.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "persistence/SaveData.h"

namespace brisal {

struct ShipDataList;

enum class SaveDataOutcome {
    Absent,    // nothing could be read: the caller starts a new game
    AsStored,  // read as it was stored
    InRange,   // read, with values brought back into range
    Mended,    // the stored record itself had to be mended, pieced together or partly dropped
};

SaveDataOutcome ReadSaveData(const std::optional<nlohmann::json>& usable, std::string_view unusableBytes,
                             const ShipDataList* catalogue, SaveData& out);

// The saved game from one stored text alone, as the record store would hand it over with no
// backup: the whole path from bytes to a saved game in one call (any bytes at all may be fed in).
SaveDataOutcome ReadSaveDataFromBytes(std::string_view bytes, const ShipDataList* catalogue, SaveData& out);

}  // namespace brisal
