#pragma once
// Mends a stored saved-game record (its JSON, before the record reader sees it) where the reader
// would otherwise throw away something the player owns: a coin balance written as text, as a
// fraction or past the 32-bit range is turned into a balance, and a ship entry that is not an
// object is dropped so the ship gets a fresh entry (with its initial bombs and missiles) instead of
// an empty one; a ship entry whose bomb or missile stock is missing or unreadable (a record torn
// inside the entry) gets the ship's initial stock rather than none. Each mend is logged.

#include <nlohmann/json.hpp>

namespace brisal {

struct ShipDataList;

// True when something was mended.
bool MendStoredSaveData(nlohmann::json& record);
bool MendShipStocks(nlohmann::json& record, const ShipDataList& catalogue);

}  // namespace brisal
