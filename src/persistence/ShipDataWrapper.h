#pragma once
// A ship's catalogue entry joined with its save entry: the only way the game reads ship values or
// applies an upgrade. Short-lived: make a new one with SaveDataManager::GetActiveShipData whenever
// the active ship is needed. Changes go straight into the save entry; the caller asks for a save.
//
// "Level" is the save entry's index into a line's list. An index past the list's end (a hand-edited
// save; the buying rules never get there) reads the last level. An upgrade asked for at a line's
// last level has nothing to go to: it is logged and changes nothing, so no level runs off the list.
//
// The gun line is maxed at its last entry (level index + 1 = number of entries). A gun entry's own
// level within its gun kind says nothing about how many entries follow it: a line that goes on from
// the third cannon to the first laser is not finished at the first laser's level 0.

#include <cstdint>
#include <memory>
#include <string>

#include "data/ShipDataList.h"
#include "platform/engine/Resources.h"

namespace brisal {

struct ShipSaveData;
struct PlayerStat;

class ShipDataWrapper {
public:
    // data must belong to catalogue (the view keeps it alive); save is the ship's save entry.
    // Either missing is an error in the log, and the wrapper then reads an empty ship or a fresh
    // entry of its own instead.
    ShipDataWrapper(std::shared_ptr<const ShipDataList> catalogue, const ShipData2* data, ShipSaveData* save);

    const ShipData2& m_xData() const { return *data_; }
    ShipSaveData& m_xSaveData() const { return *save_; }

    int GetShieldValue() const;
    int GetShieldMaxValue() const;
    int GetShieldUpgradeCost() const;
    void UpgradeShield();

    int GetSlowMotionValue() const;
    int GetSlowMotionMaxValue() const;
    int GetSlowMotionUpgradeCost() const;
    void UpgradeSlowMotion();

    SHIP_GUN_TYPE GetGunTypeValue() const;
    int GetGunLevelValue() const;
    int GetGunTypeNumUpgrades() const;
    int GetGunTypeUpgradeCost() const;
    int GetGunTypeUpgradeLevel() const;
    int GetGunImageIndex() const;
    bool IsGunLevelMaxed() const;
    void UpgradeGunType();

    FireFormationKind::FIRE_FORMATION GetFormationValue() const;
    FireFormationKind::FIRE_FORMATION GetFormationMaxValue() const;
    int GetFormationNumUpgrades() const;
    int GetFormationUpgradeCost() const;
    int GetFormationUpgradeLevel() const;
    void UpgradeFormation();

    int GetFirerateValue() const;
    int GetFirerateMaxValue() const;
    int GetFirerateUpgradeCost() const;
    void UpgradeFirerate();

    int GetAmmoCapacityValue() const;
    int GetAmmoCapacityMaxValue() const;
    int GetAmmoCapacityUpgradeCost() const;
    void UpgradeAmmoCapacity();

    int GetAmmoValue() const;
    int GetAmmoMaxValue() const;
    int GetAmmoUpgradeCost() const;
    void UpgradeAmmo();

    int GetBombCapacityValue() const;
    int GetBombCapacityMaxValue() const;
    int GetBombCapacityUpgradeCost() const;
    void UpgradeBombCapacity();

    int GetMissileCapacityValue() const;
    int GetMissileCapacityMaxValue() const;
    int GetMissileCapacityUpgradeCost() const;
    void UpgradeMissileCapacity();

    bool GetBackFire() const;
    int GetBackFireCost() const;
    void UpgradeBackFire();

    std::shared_ptr<const Template> GetShipTemplate() const;
    const std::string& GetShipID() const;
    bool IsUnlocked() const;
    int GetUnlockCost() const;
    void Unlock();
    bool GetEnabled() const;

    int GetActiveBombType() const;
    void SetActiveBombType(int type);
    int GetActiveBombQuantity() const;
    int GetBombQuantity(int type) const;
    int GetBombPurchaseCost(int type) const;
    void IncrementBombQuantity(int type);
    void DecrementBombQuantity(int type);

    int GetActiveMissileType() const;
    void SetActiveMissileType(int type);
    int GetActiveMissileQuantity() const;
    int GetMissileQuantity(int type) const;
    int GetMissilePurchaseCost(int type) const;
    void IncrementMissileQuantity(int type);
    void DecrementMissileQuantity(int type);

    int GetAirstrikeCapacityValue() const;
    int GetAirstrikeQuantity() const;
    int GetAirstrikePurchaseCost() const;
    void IncrementAirstrikeQuantity();
    void DecrementAirstrikeQuantity();

    // False once every line is maxed; otherwise logs the first line that is not and answers true.
    bool UpgradesAvailable() const;

private:
    // The first line's "not maxed" message in the fixed order, or null when all ten are maxed.
    const char* FirstLineNotMaxed() const;
    // One level up, or false (after an error) when the line is already at its last level.
    bool RaiseLevel(std::int32_t& level, size_t count, const char* line) const;
    // The statistics and checks every upgrade runs after changing its level. wasMaxed: the ship
    // was fully upgraded before this change.
    void AfterUpgrade(bool wasMaxed, PlayerStat* maxedLine);

    std::shared_ptr<const ShipDataList> catalogue_;
    const ShipData2* data_;
    ShipSaveData* save_;
    std::shared_ptr<ShipData2> ownData_;
    std::shared_ptr<ShipSaveData> ownSave_;
};

}  // namespace brisal
