#pragma once
// The content checks a ship catalogue gets when the game-data manager takes it, so a slip in the
// design data shows up once at start-up, naming the file, the ship and the line, instead of as
// odd values in the hangar or a save entry that does not survive a restart.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/ShipDataList.h"

namespace brisal {

// Logs every problem found; returns the number of errors (warnings are not counted). where names
// the catalogue in the log ("GameData/ShipDataList.json"). source is the asset's JSON when the
// catalogue was read from a file: a ship it lists without an "m_id" would get a new random id on
// every launch, so it is given one made from its template path (an error says so). Of ships that
// share an id only the first stays in the catalogue.
int CheckShipCatalogue(ShipDataList& catalogue, const std::string& where, const nlohmann::json* source);

}  // namespace brisal
