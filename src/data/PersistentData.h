#pragma once
// The legacy per-ship record ("shipdata_" + ship index, file target), kept from an earlier hangar:
// loaded at start-up; the current game reads the ship catalogue and the save entries instead.
// Its gun, bomb and missile kinds are shared with the catalogue and the launchers.

#include <array>
#include <cstdint>
#include <string>

#include "shared/FireFormationKind.h"

namespace brisal {

struct PersistentData {
    enum class GUNS_TYPE { GUNS = 0, LASERS = 1, PHOTONS = 2, MAX = 3 };
    enum class BOMB_TYPE { SINGLE = 0, SCATTER = 1, RADIAL = 2, MAX = 3 };
    enum class MISSILE_TYPE { STRAIGHT = 0, HEAT = 1, DOUBLE = 2, MAX = 3 };

    std::string shipName;
    std::int32_t purchasePrice = 1000;  // -1: owned from the start
    std::int32_t maxShield = 40;
    std::int32_t maxSloMo = 15;
    std::int32_t maxFirerate = 4;
    std::int32_t maxAmmoCapacity = 100;
    std::int32_t maxBombCapacity = 4;
    std::int32_t maxMissileCapacity = 10;
    std::int32_t totalAmmo = 50;
    float sloMoDuration = 3;
    std::int32_t shieldDurability = 10;
    std::int32_t gunsCapacity = 30;
    float gunsFirerate = 1;
    std::array<FireFormationKind::FIRE_FORMATION, 3> fireFormations{};
    // Gun kind by formation: only formation 0 is bought for each kind.
    std::array<std::array<bool, 5>, 3> formationsBought{{{true}, {true}, {true}}};
    std::array<FireFormationKind::FIRE_FORMATION, 3> equipedFormation{};
    std::int32_t missileCapacity = 1;
    MISSILE_TYPE equipedMissileType = MISSILE_TYPE::STRAIGHT;
    std::array<std::int32_t, 3> missileInventory{1, 0, 0};
    std::int32_t bombCapacity = 1;
    BOMB_TYPE equipedBombType = BOMB_TYPE::SINGLE;
    std::array<std::int32_t, 3> bombsInventory{1, 0, 0};
    std::array<bool, 3> gunsAvailable{true, false, false};
    std::array<bool, 3> lasersAvailable{true, false, false};
    std::array<bool, 3> photonsAvailable{false, false, false};
    GUNS_TYPE equipedGun = GUNS_TYPE::GUNS;
    std::int32_t equipedLevel = 0;

    // The level's entry in the kind's availability list; false for other kinds or levels.
    bool IsBought(GUNS_TYPE weapon, int level) const;
    bool IsEquiped(GUNS_TYPE weapon, int level) const {
        return equipedGun == weapon && equipedLevel == level;
    }
    void SetEquipedWeapon(GUNS_TYPE type, int level);
    FireFormationKind::FIRE_FORMATION GetEquipedFormation() const;
    // Brings every stored value into its range (kinds that exist, levels the lists have, stocks and
    // sizes of at least 0, durations and fire rates above 0), one log line each, naming record.
    // Returns the number of values changed.
    int Repair(const std::string& record);
};

}  // namespace brisal
