#pragma once
// One ship of the catalogue (design data): its template, price, and for every upgradable line the
// ordered list of levels. The player's progress along those lists lives in the ship's save entry.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ShipDataConstants.h"
#include "data/ShipGunStatData.h"
#include "data/ShipStatData.h"

namespace brisal {

struct ShipData2 {
    ShipData2();  // a fresh ship gets a new random id

    std::string m_id;
    std::string _templatePath;
    std::int32_t m_iUnlockCost = 0;
    bool _enabled = true;
    std::vector<ShipIntStatData> m_xShieldStatData;
    std::vector<ShipIntStatData> m_xSlowMotionStatData;
    std::vector<ShipGunStatData> m_xGunStatData;
    std::vector<ShipFormationStatData> m_xFormationStatData;
    std::vector<ShipIntStatData> m_xFirerateStatData;
    std::vector<ShipIntStatData> m_xAmmoCapacityStatData;
    std::vector<ShipIntStatData> m_xAmmoStatData;
    std::vector<ShipIntStatData> m_xBombCapacityStatData;
    std::vector<ShipIntStatData> m_xMissileCapacityStatData;
    std::vector<ShipIntStatData> _backFireStatData;
    std::int32_t m_iAirstrikeCapacity = 0;
    std::array<std::int32_t, ShipDataConstants::NUM_BOMB_TYPES> m_aiBombCost{};
    std::array<std::int32_t, ShipDataConstants::NUM_MISSILE_TYPES> m_aiMissileCost{};
    std::int32_t m_iAirstrikeCost = 0;
    std::array<std::int32_t, ShipDataConstants::NUM_BOMB_TYPES> m_aiInitialBombs{};
    std::array<std::int32_t, ShipDataConstants::NUM_MISSILE_TYPES> m_aiInitialMissiles{};

    // The name analytics use: the last "/"-separated segment of the template path.
    std::string ShipName() const;
};

// A new random globally unique identifier in text form (8-4-4-4-12 hex digits).
std::string NewGuidText();

}  // namespace brisal
