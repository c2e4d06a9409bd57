/*
 * Tells the type registry which members of the saved game and of the statistics go into their
 * stored records, and under which names, and registers the two components that go with them. The
 * one public function fetches the registry and hands it to two helpers, one for each record. A new
 * member that should outlast the session needs an entry here as well as its declaration.
 */
#include "persistence/PersistenceTypes.h"

#include <utility>

#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/TypeRegistry.h"
#include "shared/JsonCollections.h"

namespace brisal {
namespace {

// The strings are the names the values are stored under. Changing one cuts the link to records
// already written, while a C++ member can be renamed freely as long as its string stays.
void RegisterSaveData(TypeRegistry& r) {
    using S = ShipSaveData;
    // The entry for one ship is described first, then SaveData, whose m_xShipData holds such
    // entries by ship id.
    r.Record<S>("ShipSaveData")
        .Field("m_bUnlocked", &S::m_bUnlocked)
        .Field("m_iShieldUpgradeLevel", &S::m_iShieldUpgradeLevel)
        .Field("m_iSlowMotionUpgradeLevel", &S::m_iSlowMotionUpgradeLevel)
        .Field("m_iGunTypeUpgradeLevel", &S::m_iGunTypeUpgradeLevel)
        .Field("m_iFormationUpgradeLevel", &S::m_iFormationUpgradeLevel)
        .Field("m_iFirerateUpgradeLevel", &S::m_iFirerateUpgradeLevel)
        .Field("m_iAmmoCapacityUpgradeLevel", &S::m_iAmmoCapacityUpgradeLevel)
        .Field("m_iAmmoUpgradeLevel", &S::m_iAmmoUpgradeLevel)
        .Field("m_iBombCapacityUpgradeLevel", &S::m_iBombCapacityUpgradeLevel)
        .Field("m_iMissileCapacityUpgradeLevel", &S::m_iMissileCapacityUpgradeLevel)
        .Field("_backFireEnabled", &S::_backFireEnabled)
        .Field("m_aiBombs", &S::m_aiBombs)
        .Field("m_aiMissiles", &S::m_aiMissiles)
        .Field("m_iAirstrikes", &S::m_iAirstrikes)
        .Field("m_iActiveBombType", &S::m_iActiveBombType)
        .Field("m_iActiveMissileType", &S::m_iActiveMissileType);
    // _animalsRescued is left out on purpose: it is stored as _animalIDsRescued.
    r.Record<SaveData>("SaveData")
        .Field("_lastAppVersion", &SaveData::_lastAppVersion)
        .Field("m_iCoins", &SaveData::m_iCoins)
        .Field("m_xShipData", &SaveData::m_xShipData)
        .Field("m_selectedShipID", &SaveData::m_selectedShipID)
        .Field("_lastTutorialID", &SaveData::_lastTutorialID)
        .Field("m_bTutorialCoinsGiven", &SaveData::m_bTutorialCoinsGiven)
        .Field("m_bMusicEnabled", &SaveData::m_bMusicEnabled)
        .Field("m_bSFXEnabled", &SaveData::m_bSFXEnabled)
        .Field("NumGamesSinceAutoAd", &SaveData::NumGamesSinceAutoAd)
        .Field("TimestampOfLastAutoAd", &SaveData::TimestampOfLastAutoAd)
        .Field("LastTimeAdShown", &SaveData::LastTimeAdShown)
        .Field("_animalIDsRescued", &SaveData::_animalIDsRescued)
        .Field("_numGamesPlayed", &SaveData::_numGamesPlayed)
        .Field("_lastLevelID", &SaveData::_lastLevelID)
        .Field("_purchasedLevels", &SaveData::_purchasedLevels)
        .Field("_highScores", &SaveData::_highScores)
        .Field("_didRateApp", &SaveData::_didRateApp)
        .Field("_lastRateAppRequest", &SaveData::_lastRateAppRequest);
    r.Component<SaveDataManager>("SaveDataManager");
}

// Describes a single counter, then the record built from 32 of them. distanceAccumulator has no
// entry, so the fraction of a distance unit in hand when the game stops is not stored.
void RegisterStatistics(TypeRegistry& r) {
    // Bound to _val itself and not to SetValue, so the tutorial and challenge rules of the setter
    // play no part in filling a counter from a record.
    r.Record<PlayerStat>("PlayerStat").Field("_val", &PlayerStat::_val);
    using D = PlayerStatsData;
    // Pairs each stored name with its member. The order has no bearing on challenge ids, which
    // follow kCountersById in PlayerStats.cpp. A new counter needs a row here and one in
    // kEveryCounter there, and a place in kCountersById only if a challenge measures it;
    // destroyedSilos, for one, has none.
    const std::pair<const char*, PlayerStat D::*> counters[] = {
        {"totalPlays", &D::totalPlays},
        {"totalDistance", &D::totalDistance},
        {"totalDistanceNoSloMo", &D::totalDistanceNoSloMo},
        {"totalRescuedAnimals", &D::totalRescuedAnimals},
        {"totalDistanceWithBoost", &D::totalDistanceWithBoost},
        {"totalCoins", &D::totalCoins},
        {"destroyedTurrets", &D::destroyedTurrets},
        {"destroyedTurretsGuns", &D::destroyedTurretsGuns},
        {"destroyedTurretsBombs", &D::destroyedTurretsBombs},
        {"destroyedTurretsMissiles", &D::destroyedTurretsMissiles},
        {"destroyedGates", &D::destroyedGates},
        {"destroyedSilos", &D::destroyedSilos},
        {"destroyedGeneratorGuns", &D::destroyedGeneratorGuns},
        {"destroyedGeneratorBombs", &D::destroyedGeneratorBombs},
        {"destroyedGeneratorMissiles", &D::destroyedGeneratorMissiles},
        {"dodgedMissiles", &D::dodgedMissiles},
        {"dodgedOrbs", &D::dodgedOrbs},
        {"dodgedUFOs", &D::dodgedUFOs},
        {"dodgedTrees", &D::dodgedTrees},
        {"dodgedBuildings", &D::dodgedBuildings},
        {"dodgedZappers", &D::dodgedZappers},
        {"destroyedUFOs", &D::destroyedUFOs},
        {"upgradeAnythingOnShip", &D::upgradeAnythingOnShip},
        {"maxedAmmoCapacityUpgradeOnShip", &D::maxedAmmoCapacityUpgradeOnShip},
        {"maxedMissleCapacityUpgradeOnShip", &D::maxedMissleCapacityUpgradeOnShip},
        {"maxedBombCapacityUpgradeOnShip", &D::maxedBombCapacityUpgradeOnShip},
        {"maxedGunLevelUpgradeOnShip", &D::maxedGunLevelUpgradeOnShip},
        {"totalRescuedBears", &D::totalRescuedBears},
        {"totalRescuedCamels", &D::totalRescuedCamels},
        {"totalRescuedCows", &D::totalRescuedCows},
        {"totalRescuedDogs", &D::totalRescuedDogs},
        {"totalRescuedElephants", &D::totalRescuedElephants},
    };
    // Kept in a variable so that the loop can go on adding fields to the same record description.
    auto stats = r.Record<D>("PlayerStatsData");
    for (const auto& [name, member] : counters) stats.Field(name, member);
    r.Component<PlayerStats>("PlayerStats");
}

}  // namespace

void RegisterPersistenceTypes() {
    auto& r = TypeRegistry::Get();
    RegisterSaveData(r);
    RegisterStatistics(r);
}

}  // namespace brisal
