#pragma once
// One level of an upgradable ship line: the value the ship has at that level and the coins it
// costs to go on to the next level. A line lists its levels in order, level 0 first.

#include <cstdint>

#include "shared/FireFormationKind.h"

namespace brisal {

template <typename T>
struct ShipStatData {
    T m_xValue{};
    std::int32_t m_iUpgradeCost = 0;
};

using ShipIntStatData = ShipStatData<std::int32_t>;
using ShipFormationStatData = ShipStatData<FireFormationKind::FIRE_FORMATION>;

}  // namespace brisal
