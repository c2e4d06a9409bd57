#pragma once
// The achievement counters (the saved record "achievements").

#include "goals/AchievementStat.h"

namespace brisal {

struct AchievementsData {
    AchievementStat destroyedTurrets, destroyedGates, destroyedGatesGuns, destroyedGatesBombs,
        destroyedGatesMissiles, dodgedMissiles, dodgedOrbs, dodgedUFOs, dodgedTrees, dodgedBuildings,
        destroyedUFOs, destroyedSilos, droppedBombs, destroyedGenerators, numPurchasedShips,
        shipUpgradesMaxed, rankUp;
};

}  // namespace brisal
