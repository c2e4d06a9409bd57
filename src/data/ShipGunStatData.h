#pragma once
// One level of a ship's gun line: which gun kind it fires, its level within that kind (0-based),
// and the coins it costs to go on to the next level.

#include <cstdint>

#include "data/ShipGunType.h"

namespace brisal {

struct ShipGunStatData {
    SHIP_GUN_TYPE m_eType = SHIP_GUN_TYPE::GUNS;
    std::int32_t m_iLevel = 0;
    std::int32_t m_iUpgradeCost = 0;
};

}  // namespace brisal
