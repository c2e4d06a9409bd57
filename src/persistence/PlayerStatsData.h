#pragma once
// The lifetime play counters (the saved record "Player_Stats"), which drive the challenges.

#include "persistence/PlayerStat.h"

namespace brisal {

struct PlayerStatsData {
    PlayerStat totalPlays, totalDistance, totalDistanceNoSloMo, totalRescuedAnimals, totalDistanceWithBoost,
        totalCoins, destroyedTurrets, destroyedTurretsGuns, destroyedTurretsBombs, destroyedTurretsMissiles,
        destroyedGates, destroyedSilos, destroyedGeneratorGuns, destroyedGeneratorBombs,
        destroyedGeneratorMissiles, dodgedMissiles, dodgedOrbs, dodgedUFOs, dodgedTrees, dodgedBuildings,
        dodgedZappers, destroyedUFOs, upgradeAnythingOnShip, maxedAmmoCapacityUpgradeOnShip,
        maxedMissleCapacityUpgradeOnShip, maxedBombCapacityUpgradeOnShip, maxedGunLevelUpgradeOnShip,
        totalRescuedBears, totalRescuedCamels, totalRescuedCows, totalRescuedDogs, totalRescuedElephants;
    // Run-time only: the part of a distance unit not yet counted.
    float distanceAccumulator = 0;

    // Counts the forward distance of one physics step in whole units: the total, the distance since
    // slow motion was last on (back to 0 while it is) and the distance flown boosting. The ship
    // passes whether slow motion and boost are on, which the statistics cannot see.
    void addTravelDistance(float distance, bool slowMotionActive, bool boostActive);
};

}  // namespace brisal
