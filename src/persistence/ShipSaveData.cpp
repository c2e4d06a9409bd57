/*
 * Builds a ship's saved progress from its catalogue record and forces loaded values back into what
 * that record allows. Repair works in place through two small clamps, one for indices into a list
 * and one for stocks, and adds up their answers.
 */
#include "persistence/ShipSaveData.h"

#include <algorithm>

#include "data/ShipData2.h"

namespace brisal {
namespace {

// Clamps value into [0, count - 1] (0 for an empty list); true when it changed.
bool ClampIndex(std::int32_t& value, size_t count) {
    // The empty list is split off because count - 1 on an unsigned zero would wrap round. With
    // four levels, 7 becomes 3 and -2 becomes 0.
    const std::int32_t top = count == 0 ? 0 : static_cast<std::int32_t>(count - 1);
    const std::int32_t clamped = std::clamp(value, 0, top);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

// Stocks have a floor but no ceiling: -3 becomes 0, 500 stays.
bool ClampStock(std::int32_t& value) {
    if (value >= 0) return false;
    value = 0;
    return true;
}

}  // namespace

ShipSaveData::ShipSaveData(const ShipData2& ship)
    : m_aiBombs(ship.m_aiInitialBombs), m_aiMissiles(ship.m_aiInitialMissiles) {}

int ShipSaveData::Repair(const ShipData2& ship) {
    int changed = 0;
    // Each clamp's bool adds 0 or 1 to the count.
    changed += ClampIndex(m_iShieldUpgradeLevel, ship.m_xShieldStatData.size());
    changed += ClampIndex(m_iSlowMotionUpgradeLevel, ship.m_xSlowMotionStatData.size());
    changed += ClampIndex(m_iGunTypeUpgradeLevel, ship.m_xGunStatData.size());
    changed += ClampIndex(m_iFormationUpgradeLevel, ship.m_xFormationStatData.size());
    changed += ClampIndex(m_iFirerateUpgradeLevel, ship.m_xFirerateStatData.size());
    changed += ClampIndex(m_iAmmoCapacityUpgradeLevel, ship.m_xAmmoCapacityStatData.size());
    changed += ClampIndex(m_iAmmoUpgradeLevel, ship.m_xAmmoStatData.size());
    changed += ClampIndex(m_iBombCapacityUpgradeLevel, ship.m_xBombCapacityStatData.size());
    changed += ClampIndex(m_iMissileCapacityUpgradeLevel, ship.m_xMissileCapacityStatData.size());
    for (auto& n : m_aiBombs) changed += ClampStock(n);
    for (auto& n : m_aiMissiles) changed += ClampStock(n);
    changed += ClampStock(m_iAirstrikes);
    changed += ClampIndex(m_iActiveBombType, ShipDataConstants::NUM_BOMB_TYPES);
    changed += ClampIndex(m_iActiveMissileType, ShipDataConstants::NUM_MISSILE_TYPES);
    return changed;
}

}  // namespace brisal
