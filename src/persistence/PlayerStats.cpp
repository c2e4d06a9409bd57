#include "persistence/PlayerStats.h"

#include <iterator>

#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

// The counters in challenge-id order: "ch01" is the first, "ch31" the last.
constexpr PlayerStat PlayerStatsData::*kCountersById[] = {&PlayerStatsData::totalPlays,
                                                          &PlayerStatsData::totalDistance,
                                                          &PlayerStatsData::totalDistanceNoSloMo,
                                                          &PlayerStatsData::totalRescuedAnimals,
                                                          &PlayerStatsData::totalDistanceWithBoost,
                                                          &PlayerStatsData::totalCoins,
                                                          &PlayerStatsData::destroyedTurrets,
                                                          &PlayerStatsData::destroyedGates,
                                                          &PlayerStatsData::destroyedGeneratorGuns,
                                                          &PlayerStatsData::destroyedGeneratorBombs,
                                                          &PlayerStatsData::destroyedGeneratorMissiles,
                                                          &PlayerStatsData::destroyedUFOs,
                                                          &PlayerStatsData::dodgedMissiles,
                                                          &PlayerStatsData::dodgedOrbs,
                                                          &PlayerStatsData::dodgedUFOs,
                                                          &PlayerStatsData::dodgedTrees,
                                                          &PlayerStatsData::dodgedBuildings,
                                                          &PlayerStatsData::dodgedZappers,
                                                          &PlayerStatsData::destroyedTurretsGuns,
                                                          &PlayerStatsData::destroyedTurretsBombs,
                                                          &PlayerStatsData::destroyedTurretsMissiles,
                                                          &PlayerStatsData::upgradeAnythingOnShip,
                                                          &PlayerStatsData::maxedGunLevelUpgradeOnShip,
                                                          &PlayerStatsData::maxedAmmoCapacityUpgradeOnShip,
                                                          &PlayerStatsData::maxedBombCapacityUpgradeOnShip,
                                                          &PlayerStatsData::maxedMissleCapacityUpgradeOnShip,
                                                          &PlayerStatsData::totalRescuedBears,
                                                          &PlayerStatsData::totalRescuedCamels,
                                                          &PlayerStatsData::totalRescuedCows,
                                                          &PlayerStatsData::totalRescuedDogs,
                                                          &PlayerStatsData::totalRescuedElephants};

// 1 for "ch01" ... 31 for "ch31"; 0 for anything else.
int CounterNumber(std::string_view id) {
    if (id.size() != 4 || id.substr(0, 2) != "ch" || id[2] < '0' || id[2] > '9' || id[3] < '0' || id[3] > '9')
        return 0;
    const int n = (id[2] - '0') * 10 + (id[3] - '0');
    return n <= static_cast<int>(std::size(kCountersById)) ? n : 0;
}

}  // namespace

PlayerStats* PlayerStats::instance() {
    return SingleInstance<PlayerStats>::Get();
}

void PlayerStats::OnCreate() {
    if (!SingleInstance<PlayerStats>::Claim(*this)) return;
    ErasedRecords::OnErase(*this, [this] { data = PlayerStatsData(); });
}

void PlayerStats::reportChallenges() {}

std::string PlayerStats::normalizeChallengeID(std::string_view chID) {
    return std::string(chID.substr(0, chID.find('_')));
}

const PlayerStat* PlayerStats::trackingStatForChallengeID(std::string_view chID) const {
    const int n = CounterNumber(normalizeChallengeID(chID));
    return n ? &(data.*kCountersById[n - 1]) : nullptr;
}

int PlayerStats::valueForChallengeID(std::string_view chID) const {
    const PlayerStat* stat = trackingStatForChallengeID(chID);
    return stat ? stat->Value() : 0;
}

}  // namespace brisal
