/*
 * Tells the type registry which members the data records and components have, each as a string
 * name paired with a pointer to the member. RegisterDataTypes is the way in: it fetches the
 * registry and hands it to one helper per family of types. The compiler checks the member pointers
 * but not the strings, so a misspelt name builds without complaint. A new member needs a Field
 * line here besides its declaration, or it is left out of the registration.
 */
#include "data/DataTypes.h"

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// Serves the stats made of one value and one upgrade cost. S must have both members; m_xValue may
// have a different type in each S, since the member pointer carries the type along.
template <typename S>
void RegisterStat(const char* name) {
    // The same accessor RegisterDataTypes uses, so these records land in the registry the other
    // helpers receive as r.
    TypeRegistry::Get()
        .Record<S>(name)
        .Field("m_xValue", &S::m_xValue)
        .Field("m_iUpgradeCost", &S::m_iUpgradeCost);
}

// Goes from the parts to the whole: the stat records, the ship that holds them, the list of ships,
// then the component that refers to the list.
void RegisterCatalogue(TypeRegistry& r) {
    RegisterStat<ShipIntStatData>("ShipIntStatData");
    RegisterStat<ShipFormationStatData>("ShipFormationStatData");
    // A gun upgrade is told apart by kind and level and has no m_xValue, so RegisterStat cannot be
    // used for it.
    r.Record<ShipGunStatData>("ShipGunStatData")
        .Field("m_eType", &ShipGunStatData::m_eType)
        .Field("m_iLevel", &ShipGunStatData::m_iLevel)
        .Field("m_iUpgradeCost", &ShipGunStatData::m_iUpgradeCost);
    // Two of these fields steer what the rest of the game sees. GameDataManager::GetShipDataList
    // leaves out ships whose _enabled is false, and of ships sharing an m_id the catalogue check
    // keeps only the first. The mixed "m_" and "_" prefixes follow the member names exactly.
    r.Record<ShipData2>("ShipData2")
        .Field("m_id", &ShipData2::m_id)
        .Field("_templatePath", &ShipData2::_templatePath)
        .Field("m_iUnlockCost", &ShipData2::m_iUnlockCost)
        .Field("_enabled", &ShipData2::_enabled)
        .Field("m_xShieldStatData", &ShipData2::m_xShieldStatData)
        .Field("m_xSlowMotionStatData", &ShipData2::m_xSlowMotionStatData)
        .Field("m_xGunStatData", &ShipData2::m_xGunStatData)
        .Field("m_xFormationStatData", &ShipData2::m_xFormationStatData)
        .Field("m_xFirerateStatData", &ShipData2::m_xFirerateStatData)
        .Field("m_xAmmoCapacityStatData", &ShipData2::m_xAmmoCapacityStatData)
        .Field("m_xAmmoStatData", &ShipData2::m_xAmmoStatData)
        .Field("m_xBombCapacityStatData", &ShipData2::m_xBombCapacityStatData)
        .Field("m_xMissileCapacityStatData", &ShipData2::m_xMissileCapacityStatData)
        .Field("_backFireStatData", &ShipData2::_backFireStatData)
        .Field("m_iAirstrikeCapacity", &ShipData2::m_iAirstrikeCapacity)
        .Field("m_aiBombCost", &ShipData2::m_aiBombCost)
        .Field("m_aiMissileCost", &ShipData2::m_aiMissileCost)
        .Field("m_iAirstrikeCost", &ShipData2::m_iAirstrikeCost)
        .Field("m_aiInitialBombs", &ShipData2::m_aiInitialBombs)
        .Field("m_aiInitialMissiles", &ShipData2::m_aiInitialMissiles);
    // The list has a record of its own because GameDataManager::m_xShipDataList refers to a whole
    // ShipDataList as one asset.
    r.Record<ShipDataList>("ShipDataList").Field("m_xShipData", &ShipDataList::m_xShipData);
    // Only the two asset references are fields. The catalogue and rank table themselves sit in
    // private members that OnCreate fills from these references, so the references have to be set
    // before it runs.
    r.Component<GameDataManager>("GameDataManager")
        .Field("m_xPlayerRankData", &GameDataManager::m_xPlayerRankData)
        .Field("m_xShipDataList", &GameDataManager::m_xShipDataList);
}

// The three entry kinds come first, then the record that holds a list of each.
void RegisterWeaponImages(TypeRegistry& r) {
    // A weapon picture is chosen by kind and level together, while the bomb and missile entries
    // below carry a kind alone.
    r.Record<WeaponImageEntry>("WeaponImageEntry")
        .Field("_weaponType", &WeaponImageEntry::_weaponType)
        .Field("_weaponLevel", &WeaponImageEntry::_weaponLevel)
        .Field("_equippedSprite", &WeaponImageEntry::_equippedSprite)
        .Field("_weaponName", &WeaponImageEntry::_weaponName);
    // The kind is PersistentData::BOMB_TYPE, shared with the legacy ship record, so a change to
    // that enum reaches these entries too.
    r.Record<BombImageEntry>("BombImageEntry")
        .Field("_bombType", &BombImageEntry::_bombType)
        .Field("_equippedSprite", &BombImageEntry::_equippedSprite)
        .Field("_bombName", &BombImageEntry::_bombName);
    r.Record<MissileImageEntry>("MissileImageEntry")
        .Field("_missileType", &MissileImageEntry::_missileType)
        .Field("_equippedSprite", &MissileImageEntry::_equippedSprite)
        .Field("_missileName", &MissileImageEntry::_missileName);
    // Each kind of picture keeps its own list, as the entries differ in type and in the name of
    // their key field.
    r.Record<WeaponImageData>("WeaponImageData")
        .Field("_weaponImages", &WeaponImageData::_weaponImages)
        .Field("_bombImages", &WeaponImageData::_bombImages)
        .Field("_missileImages", &WeaponImageData::_missileImages);
}

// Covers both the stored progress record and the component that owns it; the two are registered
// separately because they are filled from different places.
void RegisterPlayerProgress(TypeRegistry& r) {
    // Every member is listed, even totalCoins, maxAirstrike and purchasedShips, which the game
    // stores without reading.
    r.Record<PersistentPlayerData>("PersistentPlayerData")
        .Field("totalCoins", &PersistentPlayerData::totalCoins)
        .Field("currentRank", &PersistentPlayerData::currentRank)
        .Field("totalStars", &PersistentPlayerData::totalStars)
        .Field("maxMagnets", &PersistentPlayerData::maxMagnets)
        .Field("maxMultipliers", &PersistentPlayerData::maxMultipliers)
        .Field("maxAirstrike", &PersistentPlayerData::maxAirstrike)
        .Field("_totalMagnets", &PersistentPlayerData::_totalMagnets)
        .Field("_totalMultipliers", &PersistentPlayerData::_totalMultipliers)
        .Field("purchasedShips", &PersistentPlayerData::purchasedShips)
        .Field("purchasedLevels", &PersistentPlayerData::purchasedLevels);
    // The member data is left out on purpose of this list's role: PlayerData::OnCreate replaces it
    // with the saved record or with defaults, so a value set on the component beforehand would not
    // last.
    r.Component<PlayerData>("PlayerData")
        .Field("starsPerRank", &PlayerData::starsPerRank)
        .Field("activeLevel", &PlayerData::activeLevel)
        .Field("debugIsImmortal", &PlayerData::debugIsImmortal)
        .Field("debugInfiniteAmmo", &PlayerData::debugInfiniteAmmo)
        .Field("debugDrawProbeRays", &PlayerData::debugDrawProbeRays);
}

// Both records are registered in full, so each value their Repair methods check has a field here.
void RegisterLegacyShipRecords(TypeRegistry& r) {
    using P = PersistentData;
    // The spelling "equiped" matches the members. The arrays, such as formationsBought with its 3
    // by 5 flags, are each registered as one field.
    r.Record<P>("PersistentData")
        .Field("shipName", &P::shipName)
        .Field("purchasePrice", &P::purchasePrice)
        .Field("maxShield", &P::maxShield)
        .Field("maxSloMo", &P::maxSloMo)
        .Field("maxFirerate", &P::maxFirerate)
        .Field("maxAmmoCapacity", &P::maxAmmoCapacity)
        .Field("maxBombCapacity", &P::maxBombCapacity)
        .Field("maxMissileCapacity", &P::maxMissileCapacity)
        .Field("totalAmmo", &P::totalAmmo)
        .Field("sloMoDuration", &P::sloMoDuration)
        .Field("shieldDurability", &P::shieldDurability)
        .Field("gunsCapacity", &P::gunsCapacity)
        .Field("gunsFirerate", &P::gunsFirerate)
        .Field("fireFormations", &P::fireFormations)
        .Field("formationsBought", &P::formationsBought)
        .Field("equipedFormation", &P::equipedFormation)
        .Field("missileCapacity", &P::missileCapacity)
        .Field("equipedMissileType", &P::equipedMissileType)
        .Field("missileInventory", &P::missileInventory)
        .Field("bombCapacity", &P::bombCapacity)
        .Field("equipedBombType", &P::equipedBombType)
        .Field("bombsInventory", &P::bombsInventory)
        .Field("gunsAvailable", &P::gunsAvailable)
        .Field("lasersAvailable", &P::lasersAvailable)
        .Field("photonsAvailable", &P::photonsAvailable)
        .Field("equipedGun", &P::equipedGun)
        .Field("equipedLevel", &P::equipedLevel);
    using M = PersistentMods;
    // The name "equipedLevel" appears in PersistentData as well; each belongs to its own record.
    // The member pointer also settles the type: sloMoDurationMod is a whole number, while
    // sloMoDuration above is a float.
    r.Record<M>("PersistentMods")
        .Field("bombMod", &M::bombMod)
        .Field("missileMod", &M::missileMod)
        .Field("gunsMod", &M::gunsMod)
        .Field("equipedLevel", &M::equipedLevel)
        .Field("formationMod", &M::formationMod)
        .Field("ammoModGuns", &M::ammoModGuns)
        .Field("ammoModMissile", &M::ammoModMissile)
        .Field("ammoModBomb", &M::ammoModBomb)
        .Field("sloMoDurationMod", &M::sloMoDurationMod)
        .Field("description", &M::description);
    // The component exposes its defaults alone as a field.
    r.Component<ShipData>("ShipData").Field("defaults", &ShipData::defaults);
}

}  // namespace

// Has to run before anything looks one of these types up in the registry.
void RegisterDataTypes() {
    auto& r = TypeRegistry::Get();
    RegisterCatalogue(r);
    RegisterWeaponImages(r);
    RegisterPlayerProgress(r);
    RegisterLegacyShipRecords(r);
}

}  // namespace brisal
