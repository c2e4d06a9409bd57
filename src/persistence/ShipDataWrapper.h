#pragma once
// A ship's catalogue entry joined with its save entry: the only way the game reads ship values or
// applies an upgrade. Short-lived: make a new one with SaveDataManager::GetActiveShipData whenever
// the active ship is needed, and copy out what must outlive the call (the save entry it points
// into is replaced when the saved data is erased or loaded). Changes go straight into the save
// entry; the caller asks for a save.
//
// The ten upgradable lines are one table (ShipDataWrapper.cpp) read by one set of operations
// (LineValue, LineMaxValue, LineUpgradeCost, Upgrade, ...); the named getters are forwards to them.
//
// "Level" is the save entry's index into a line's list. An index past the list's end (a hand-edited
// save; the buying rules never get there) reads the last level. An upgrade asked for at a line's
// last level has nothing to go to: it is logged and changes nothing, so no level runs off the list.
//
// A value line is maxed once its value equals the last entry's value. The gun line is maxed at its
// last entry (level index + 1 = number of entries): a gun entry's own level within its gun kind
// says nothing about how many entries follow it, so a line that goes on from the third cannon to
// the first laser is not finished at the first laser's level 0. Backfire reads as a line of two
// levels, not bought (0) and bought (1), with the one price of its single catalogue entry.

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
    // The upgradable lines, in the order UpgradesAvailable tests them.
    enum class Line {
        Shield,
        SlowMotion,
        Gun,
        Formation,
        Firerate,
        AmmoCapacity,
        Ammo,
        BombCapacity,
        MissileCapacity,
        BackFire
    };
    static constexpr int kLineCount = 10;

    // data must belong to catalogue (the view keeps it alive); save is the ship's save entry.
    // Either missing is an error in the log, and the wrapper then reads an empty ship or a fresh
    // entry of its own instead.
    ShipDataWrapper(std::shared_ptr<const ShipDataList> catalogue, const ShipData2* data, ShipSaveData* save);

    const ShipData2& m_xData() const { return *data_; }
    ShipSaveData& m_xSaveData() const { return *save_; }

    // ---- any line ----
    static const char* LineName(Line line);
    // The value at the saved level (a gun entry's value is its picture index, kind x 3 + level
    // within the kind); 0 for a line with no entries.
    int LineValue(Line line) const;
    // The last entry's value.
    int LineMaxValue(Line line) const;
    // Coins for the next level: the saved level's price.
    int LineUpgradeCost(Line line) const;
    // The saved level index, as stored.
    int LineLevel(Line line) const;
    // The number of levels listed.
    int LineLevelCount(Line line) const;
    bool IsLineMaxed(Line line) const;
    // One level up, then the statistics and checks of a purchase; refused (an error in the log,
    // nothing changes) at the line's last level.
    void Upgrade(Line line);

    // ---- the named lines ----
    int GetShieldValue() const { return LineValue(Line::Shield); }
    int GetShieldMaxValue() const { return LineMaxValue(Line::Shield); }
    int GetShieldUpgradeCost() const { return LineUpgradeCost(Line::Shield); }
    void UpgradeShield() { Upgrade(Line::Shield); }

    int GetSlowMotionValue() const { return LineValue(Line::SlowMotion); }
    int GetSlowMotionMaxValue() const { return LineMaxValue(Line::SlowMotion); }
    int GetSlowMotionUpgradeCost() const { return LineUpgradeCost(Line::SlowMotion); }
    void UpgradeSlowMotion() { Upgrade(Line::SlowMotion); }

    SHIP_GUN_TYPE GetGunTypeValue() const;
    int GetGunLevelValue() const;
    int GetGunTypeNumUpgrades() const { return LineLevelCount(Line::Gun); }
    int GetGunTypeUpgradeCost() const { return LineUpgradeCost(Line::Gun); }
    int GetGunTypeUpgradeLevel() const { return LineLevel(Line::Gun); }
    int GetGunImageIndex() const { return LineValue(Line::Gun); }
    bool IsGunLevelMaxed() const { return IsLineMaxed(Line::Gun); }
    void UpgradeGunType() { Upgrade(Line::Gun); }

    FireFormationKind::FIRE_FORMATION GetFormationValue() const {
        return Formation(LineValue(Line::Formation));
    }
    FireFormationKind::FIRE_FORMATION GetFormationMaxValue() const {
        return Formation(LineMaxValue(Line::Formation));
    }
    int GetFormationNumUpgrades() const { return LineLevelCount(Line::Formation); }
    int GetFormationUpgradeCost() const { return LineUpgradeCost(Line::Formation); }
    int GetFormationUpgradeLevel() const { return LineLevel(Line::Formation); }
    void UpgradeFormation() { Upgrade(Line::Formation); }

    int GetFirerateValue() const { return LineValue(Line::Firerate); }
    int GetFirerateMaxValue() const { return LineMaxValue(Line::Firerate); }
    int GetFirerateUpgradeCost() const { return LineUpgradeCost(Line::Firerate); }
    void UpgradeFirerate() { Upgrade(Line::Firerate); }

    int GetAmmoCapacityValue() const { return LineValue(Line::AmmoCapacity); }
    int GetAmmoCapacityMaxValue() const { return LineMaxValue(Line::AmmoCapacity); }
    int GetAmmoCapacityUpgradeCost() const { return LineUpgradeCost(Line::AmmoCapacity); }
    void UpgradeAmmoCapacity() { Upgrade(Line::AmmoCapacity); }

    int GetAmmoValue() const { return LineValue(Line::Ammo); }
    int GetAmmoMaxValue() const { return LineMaxValue(Line::Ammo); }
    int GetAmmoUpgradeCost() const { return LineUpgradeCost(Line::Ammo); }
    void UpgradeAmmo() { Upgrade(Line::Ammo); }

    int GetBombCapacityValue() const { return LineValue(Line::BombCapacity); }
    int GetBombCapacityMaxValue() const { return LineMaxValue(Line::BombCapacity); }
    int GetBombCapacityUpgradeCost() const { return LineUpgradeCost(Line::BombCapacity); }
    void UpgradeBombCapacity() { Upgrade(Line::BombCapacity); }

    int GetMissileCapacityValue() const { return LineValue(Line::MissileCapacity); }
    int GetMissileCapacityMaxValue() const { return LineMaxValue(Line::MissileCapacity); }
    int GetMissileCapacityUpgradeCost() const { return LineUpgradeCost(Line::MissileCapacity); }
    void UpgradeMissileCapacity() { Upgrade(Line::MissileCapacity); }

    bool GetBackFire() const { return LineLevel(Line::BackFire) > 0; }
    int GetBackFireCost() const { return LineUpgradeCost(Line::BackFire); }
    void UpgradeBackFire() { Upgrade(Line::BackFire); }

    // ---- the ship, its stocks and selections ----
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
    static FireFormationKind::FIRE_FORMATION Formation(int value) {
        return static_cast<FireFormationKind::FIRE_FORMATION>(value);
    }
    // The first line not maxed in the fixed order, or null when all ten are maxed.
    const char* FirstLineNotMaxed() const;
    // The statistics and checks every upgrade runs after changing its level. wasMaxed: the ship
    // was fully upgraded before this change.
    void AfterUpgrade(Line line, bool wasMaxed);

    std::shared_ptr<const ShipDataList> catalogue_;
    const ShipData2* data_;
    ShipSaveData* save_;
    std::shared_ptr<ShipData2> ownData_;
    std::shared_ptr<ShipSaveData> ownSave_;
};

}  // namespace brisal
