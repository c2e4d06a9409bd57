#pragma once
// The player's progress on one ship (one entry per ship id in the saved game): bought or not, the
// level index reached on every upgradable line, and the bomb, missile and airstrike stocks.

#include <array>
#include <cstdint>

#include "data/ShipDataConstants.h"

namespace brisal {

struct ShipData2;

struct ShipSaveData {
    // Empty: both stock arrays hold zeros (what the saved record is rebuilt from).
    ShipSaveData() = default;
    // A new entry for a catalogue ship: its initial bombs and missiles, everything else default.
    explicit ShipSaveData(const ShipData2& ship);

    bool m_bUnlocked = false;
    std::int32_t m_iShieldUpgradeLevel = 0;
    std::int32_t m_iSlowMotionUpgradeLevel = 0;
    std::int32_t m_iGunTypeUpgradeLevel = 0;
    std::int32_t m_iFormationUpgradeLevel = 0;
    std::int32_t m_iFirerateUpgradeLevel = 0;
    std::int32_t m_iAmmoCapacityUpgradeLevel = 0;
    std::int32_t m_iAmmoUpgradeLevel = 0;
    std::int32_t m_iBombCapacityUpgradeLevel = 0;
    std::int32_t m_iMissileCapacityUpgradeLevel = 0;
    bool _backFireEnabled = false;
    std::array<std::int32_t, ShipDataConstants::NUM_BOMB_TYPES> m_aiBombs{};
    std::array<std::int32_t, ShipDataConstants::NUM_MISSILE_TYPES> m_aiMissiles{};
    std::int32_t m_iAirstrikes = 0;
    std::int32_t m_iActiveBombType = 0;
    std::int32_t m_iActiveMissileType = 0;

    // Brings hand-edited values back into range for this ship (negative levels and stocks, levels
    // past a list's end, unknown bomb or missile kinds). Returns the number of fields changed.
    int Repair(const ShipData2& ship);
};

}  // namespace brisal
