#pragma once
// The ship catalogue (design data asset): the ships in hangar order. The game reads it only through
// GameDataManager::GetShipDataList, which leaves out disabled ships.

#include <string>
#include <vector>

#include "data/ShipData2.h"

namespace brisal {

struct ShipDataList {
    std::vector<ShipData2> m_xShipData;

    // The first ship with this id, and its index; null and -1 (after an error) when none has it.
    const ShipData2* GetShipDataFromID(const std::string& id, int& o_iIndex) const;
    const ShipData2* GetShipDataFromID(const std::string& id) const;
};

}  // namespace brisal
