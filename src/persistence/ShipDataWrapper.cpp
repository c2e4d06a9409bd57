#include "persistence/ShipDataWrapper.h"

#include <algorithm>

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "persistence/ShipSaveData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/Analytics.h"

namespace brisal {
namespace {

// The level's entry, the last one past the end, null for an empty list.
template <typename T>
const T* At(const std::vector<T>& list, int level) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
}
template <typename T>
auto ValueAt(const std::vector<T>& list, int level) {
    const T* e = At(list, level);
    return e ? e->m_xValue : decltype(e->m_xValue){};
}
template <typename T>
auto MaxValue(const std::vector<T>& list) {
    return list.empty() ? decltype(list.back().m_xValue){} : list.back().m_xValue;
}
template <typename T>
int CostAt(const std::vector<T>& list, int level) {
    const T* e = At(list, level);
    return e ? e->m_iUpgradeCost : 0;
}

bool ValidKind(int type, int count, const char* what) {
    if (type >= 0 && type < count) return true;
    Log::Warning("ShipDataWrapper: there is no {} type {}", what, type);
    return false;
}

PlayerStat* Stat(PlayerStat PlayerStatsData::*member) {
    PlayerStats* stats = PlayerStats::instance();
    return stats ? &(stats->data.*member) : nullptr;
}

}  // namespace

ShipDataWrapper::ShipDataWrapper(std::shared_ptr<const ShipDataList> catalogue, const ShipData2* data,
                                 ShipSaveData* save)
    : catalogue_(std::move(catalogue)), data_(data), save_(save) {
    // A caller's slip must not take the hangar or a run down: an empty ship or a loose entry
    // stands in, and the log says which.
    if (!data_) {
        Log::Error("ShipDataWrapper: made without a ship; an empty one stands in");
        ownData_ = std::make_shared<ShipData2>();
        ownData_->m_id.clear();
        data_ = ownData_.get();
    }
    if (!save_) {
        Log::Error("ShipDataWrapper: ship {} has no save entry; changes made through it are not kept",
                   data_->m_id);
        ownSave_ = std::make_shared<ShipSaveData>(*data_);
        save_ = ownSave_.get();
    }
}

int ShipDataWrapper::GetShieldValue() const {
    return ValueAt(data_->m_xShieldStatData, save_->m_iShieldUpgradeLevel);
}
int ShipDataWrapper::GetShieldMaxValue() const {
    return MaxValue(data_->m_xShieldStatData);
}
int ShipDataWrapper::GetShieldUpgradeCost() const {
    return CostAt(data_->m_xShieldStatData, save_->m_iShieldUpgradeLevel);
}
void ShipDataWrapper::UpgradeShield() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iShieldUpgradeLevel, data_->m_xShieldStatData.size(), "shield")) return;
    AfterUpgrade(wasMaxed, nullptr);
}

int ShipDataWrapper::GetSlowMotionValue() const {
    return ValueAt(data_->m_xSlowMotionStatData, save_->m_iSlowMotionUpgradeLevel);
}
int ShipDataWrapper::GetSlowMotionMaxValue() const {
    return MaxValue(data_->m_xSlowMotionStatData);
}
int ShipDataWrapper::GetSlowMotionUpgradeCost() const {
    return CostAt(data_->m_xSlowMotionStatData, save_->m_iSlowMotionUpgradeLevel);
}
void ShipDataWrapper::UpgradeSlowMotion() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iSlowMotionUpgradeLevel, data_->m_xSlowMotionStatData.size(), "slow motion"))
        return;
    AfterUpgrade(wasMaxed, nullptr);
}

SHIP_GUN_TYPE ShipDataWrapper::GetGunTypeValue() const {
    const ShipGunStatData* e = At(data_->m_xGunStatData, save_->m_iGunTypeUpgradeLevel);
    return e ? e->m_eType : SHIP_GUN_TYPE::GUNS;
}
int ShipDataWrapper::GetGunLevelValue() const {
    const ShipGunStatData* e = At(data_->m_xGunStatData, save_->m_iGunTypeUpgradeLevel);
    return e ? e->m_iLevel : 0;
}
int ShipDataWrapper::GetGunTypeNumUpgrades() const {
    return static_cast<int>(data_->m_xGunStatData.size());
}
int ShipDataWrapper::GetGunTypeUpgradeCost() const {
    return CostAt(data_->m_xGunStatData, save_->m_iGunTypeUpgradeLevel);
}
int ShipDataWrapper::GetGunTypeUpgradeLevel() const {
    return save_->m_iGunTypeUpgradeLevel;
}
int ShipDataWrapper::GetGunImageIndex() const {
    return static_cast<int>(GetGunTypeValue()) * 3 + GetGunLevelValue();
}
bool ShipDataWrapper::IsGunLevelMaxed() const {
    return GetGunTypeUpgradeLevel() + 1 >= GetGunTypeNumUpgrades();
}
void ShipDataWrapper::UpgradeGunType() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iGunTypeUpgradeLevel, data_->m_xGunStatData.size(), "gun")) return;
    AfterUpgrade(wasMaxed, IsGunLevelMaxed() ? Stat(&PlayerStatsData::maxedGunLevelUpgradeOnShip) : nullptr);
}

FireFormationKind::FIRE_FORMATION ShipDataWrapper::GetFormationValue() const {
    return ValueAt(data_->m_xFormationStatData, save_->m_iFormationUpgradeLevel);
}
FireFormationKind::FIRE_FORMATION ShipDataWrapper::GetFormationMaxValue() const {
    return MaxValue(data_->m_xFormationStatData);
}
int ShipDataWrapper::GetFormationNumUpgrades() const {
    return static_cast<int>(data_->m_xFormationStatData.size());
}
int ShipDataWrapper::GetFormationUpgradeCost() const {
    return CostAt(data_->m_xFormationStatData, save_->m_iFormationUpgradeLevel);
}
int ShipDataWrapper::GetFormationUpgradeLevel() const {
    return save_->m_iFormationUpgradeLevel;
}
void ShipDataWrapper::UpgradeFormation() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iFormationUpgradeLevel, data_->m_xFormationStatData.size(), "formation")) return;
    AfterUpgrade(wasMaxed, nullptr);
}

int ShipDataWrapper::GetFirerateValue() const {
    return ValueAt(data_->m_xFirerateStatData, save_->m_iFirerateUpgradeLevel);
}
int ShipDataWrapper::GetFirerateMaxValue() const {
    return MaxValue(data_->m_xFirerateStatData);
}
int ShipDataWrapper::GetFirerateUpgradeCost() const {
    return CostAt(data_->m_xFirerateStatData, save_->m_iFirerateUpgradeLevel);
}
void ShipDataWrapper::UpgradeFirerate() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iFirerateUpgradeLevel, data_->m_xFirerateStatData.size(), "fire rate")) return;
    AfterUpgrade(wasMaxed, nullptr);
}

int ShipDataWrapper::GetAmmoCapacityValue() const {
    return ValueAt(data_->m_xAmmoCapacityStatData, save_->m_iAmmoCapacityUpgradeLevel);
}
int ShipDataWrapper::GetAmmoCapacityMaxValue() const {
    return MaxValue(data_->m_xAmmoCapacityStatData);
}
int ShipDataWrapper::GetAmmoCapacityUpgradeCost() const {
    return CostAt(data_->m_xAmmoCapacityStatData, save_->m_iAmmoCapacityUpgradeLevel);
}
void ShipDataWrapper::UpgradeAmmoCapacity() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iAmmoCapacityUpgradeLevel, data_->m_xAmmoCapacityStatData.size(),
                    "ammo capacity"))
        return;
    const bool maxed = GetAmmoCapacityValue() == GetAmmoCapacityMaxValue();
    AfterUpgrade(wasMaxed, maxed ? Stat(&PlayerStatsData::maxedAmmoCapacityUpgradeOnShip) : nullptr);
}

int ShipDataWrapper::GetAmmoValue() const {
    return ValueAt(data_->m_xAmmoStatData, save_->m_iAmmoUpgradeLevel);
}
int ShipDataWrapper::GetAmmoMaxValue() const {
    return MaxValue(data_->m_xAmmoStatData);
}
int ShipDataWrapper::GetAmmoUpgradeCost() const {
    return CostAt(data_->m_xAmmoStatData, save_->m_iAmmoUpgradeLevel);
}
void ShipDataWrapper::UpgradeAmmo() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iAmmoUpgradeLevel, data_->m_xAmmoStatData.size(), "ammo")) return;
    AfterUpgrade(wasMaxed, nullptr);
}

int ShipDataWrapper::GetBombCapacityValue() const {
    return ValueAt(data_->m_xBombCapacityStatData, save_->m_iBombCapacityUpgradeLevel);
}
int ShipDataWrapper::GetBombCapacityMaxValue() const {
    return MaxValue(data_->m_xBombCapacityStatData);
}
int ShipDataWrapper::GetBombCapacityUpgradeCost() const {
    return CostAt(data_->m_xBombCapacityStatData, save_->m_iBombCapacityUpgradeLevel);
}
void ShipDataWrapper::UpgradeBombCapacity() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iBombCapacityUpgradeLevel, data_->m_xBombCapacityStatData.size(),
                    "bomb capacity"))
        return;
    const bool maxed = GetBombCapacityValue() == GetBombCapacityMaxValue();
    AfterUpgrade(wasMaxed, maxed ? Stat(&PlayerStatsData::maxedBombCapacityUpgradeOnShip) : nullptr);
}

int ShipDataWrapper::GetMissileCapacityValue() const {
    return ValueAt(data_->m_xMissileCapacityStatData, save_->m_iMissileCapacityUpgradeLevel);
}
int ShipDataWrapper::GetMissileCapacityMaxValue() const {
    return MaxValue(data_->m_xMissileCapacityStatData);
}
int ShipDataWrapper::GetMissileCapacityUpgradeCost() const {
    return CostAt(data_->m_xMissileCapacityStatData, save_->m_iMissileCapacityUpgradeLevel);
}
void ShipDataWrapper::UpgradeMissileCapacity() {
    const bool wasMaxed = !FirstLineNotMaxed();
    if (!RaiseLevel(save_->m_iMissileCapacityUpgradeLevel, data_->m_xMissileCapacityStatData.size(),
                    "missile capacity"))
        return;
    const bool maxed = GetMissileCapacityValue() == GetMissileCapacityMaxValue();
    AfterUpgrade(wasMaxed, maxed ? Stat(&PlayerStatsData::maxedMissleCapacityUpgradeOnShip) : nullptr);
}

bool ShipDataWrapper::GetBackFire() const {
    return save_->_backFireEnabled;
}
int ShipDataWrapper::GetBackFireCost() const {
    return CostAt(data_->_backFireStatData, 0);
}
void ShipDataWrapper::UpgradeBackFire() {
    if (save_->_backFireEnabled) {
        Log::Error("ShipDataWrapper: ship {} already has backfire; the upgrade is ignored", data_->m_id);
        return;
    }
    const bool wasMaxed = !FirstLineNotMaxed();
    save_->_backFireEnabled = true;
    AfterUpgrade(wasMaxed, nullptr);
}

std::shared_ptr<const Template> ShipDataWrapper::GetShipTemplate() const {
    if (data_->_templatePath.empty()) {
        Log::Error("ShipDataWrapper: ship {} has no template path", data_->m_id);
        return nullptr;
    }
    return Engine::Get().resources().LoadTemplate(data_->_templatePath);
}
const std::string& ShipDataWrapper::GetShipID() const {
    return data_->m_id;
}
bool ShipDataWrapper::IsUnlocked() const {
    return save_->m_bUnlocked;
}
int ShipDataWrapper::GetUnlockCost() const {
    return data_->m_iUnlockCost;
}
void ShipDataWrapper::Unlock() {
    save_->m_bUnlocked = true;
}
bool ShipDataWrapper::GetEnabled() const {
    return data_->_enabled;
}

int ShipDataWrapper::GetActiveBombType() const {
    return save_->m_iActiveBombType;
}
void ShipDataWrapper::SetActiveBombType(int type) {
    if (ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb")) save_->m_iActiveBombType = type;
}
int ShipDataWrapper::GetActiveBombQuantity() const {
    return GetBombQuantity(save_->m_iActiveBombType);
}
int ShipDataWrapper::GetBombQuantity(int type) const {
    return ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb") ? save_->m_aiBombs[size_t(type)] : 0;
}
int ShipDataWrapper::GetBombPurchaseCost(int type) const {
    return ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb") ? data_->m_aiBombCost[size_t(type)] : 0;
}
void ShipDataWrapper::IncrementBombQuantity(int type) {
    if (ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb")) ++save_->m_aiBombs[size_t(type)];
}
void ShipDataWrapper::DecrementBombQuantity(int type) {
    if (ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb") && save_->m_aiBombs[size_t(type)] > 0)
        --save_->m_aiBombs[size_t(type)];
}

int ShipDataWrapper::GetActiveMissileType() const {
    return save_->m_iActiveMissileType;
}
void ShipDataWrapper::SetActiveMissileType(int type) {
    if (ValidKind(type, ShipDataConstants::NUM_MISSILE_TYPES, "missile")) save_->m_iActiveMissileType = type;
}
int ShipDataWrapper::GetActiveMissileQuantity() const {
    return GetMissileQuantity(save_->m_iActiveMissileType);
}
int ShipDataWrapper::GetMissileQuantity(int type) const {
    return ValidKind(type, ShipDataConstants::NUM_MISSILE_TYPES, "missile")
               ? save_->m_aiMissiles[size_t(type)]
               : 0;
}
int ShipDataWrapper::GetMissilePurchaseCost(int type) const {
    return ValidKind(type, ShipDataConstants::NUM_MISSILE_TYPES, "missile")
               ? data_->m_aiMissileCost[size_t(type)]
               : 0;
}
void ShipDataWrapper::IncrementMissileQuantity(int type) {
    if (ValidKind(type, ShipDataConstants::NUM_MISSILE_TYPES, "missile")) ++save_->m_aiMissiles[size_t(type)];
}
void ShipDataWrapper::DecrementMissileQuantity(int type) {
    if (ValidKind(type, ShipDataConstants::NUM_MISSILE_TYPES, "missile") &&
        save_->m_aiMissiles[size_t(type)] > 0)
        --save_->m_aiMissiles[size_t(type)];
}

int ShipDataWrapper::GetAirstrikeCapacityValue() const {
    return data_->m_iAirstrikeCapacity;
}
int ShipDataWrapper::GetAirstrikeQuantity() const {
    return save_->m_iAirstrikes;
}
int ShipDataWrapper::GetAirstrikePurchaseCost() const {
    return data_->m_iAirstrikeCost;
}
void ShipDataWrapper::IncrementAirstrikeQuantity() {
    ++save_->m_iAirstrikes;
}
void ShipDataWrapper::DecrementAirstrikeQuantity() {
    if (save_->m_iAirstrikes > 0) --save_->m_iAirstrikes;
}

const char* ShipDataWrapper::FirstLineNotMaxed() const {
    const std::pair<bool, const char*> lines[] = {
        {GetShieldValue() == GetShieldMaxValue(), "Shield not maxed"},
        {GetSlowMotionValue() == GetSlowMotionMaxValue(), "Slow Mo not maxed"},
        {IsGunLevelMaxed(), "Gun level not maxed"},
        {GetFormationValue() == GetFormationMaxValue(), "Formation not maxed"},
        {GetFirerateValue() == GetFirerateMaxValue(), "Firerate not maxed"},
        {GetAmmoCapacityValue() == GetAmmoCapacityMaxValue(), "Ammo capacity not maxed"},
        {GetAmmoValue() == GetAmmoMaxValue(), "Ammo max not maxed"},
        {GetBombCapacityValue() == GetBombCapacityMaxValue(), "Bomb capacity not maxed"},
        {GetMissileCapacityValue() == GetMissileCapacityMaxValue(), "Missile capacity not maxed"},
        {GetBackFire(), "BackFire not maxed"},
    };
    for (const auto& [maxed, message] : lines)
        if (!maxed) return message;
    return nullptr;
}

bool ShipDataWrapper::UpgradesAvailable() const {
    const char* message = FirstLineNotMaxed();
    if (message) Log::Info("{}", message);
    return message != nullptr;
}

bool ShipDataWrapper::RaiseLevel(std::int32_t& level, size_t count, const char* line) const {
    if (level + 1 < static_cast<std::int32_t>(count)) {
        ++level;
        return true;
    }
    Log::Error("ShipDataWrapper: ship {} has no {} level after {}; the upgrade is ignored", data_->m_id, line,
               level);
    return false;
}

void ShipDataWrapper::AfterUpgrade(bool wasMaxed, PlayerStat* maxedLine) {
    if (PlayerStat* any = Stat(&PlayerStatsData::upgradeAnythingOnShip)) any->Add(1);
    if (maxedLine) maxedLine->Add(1);
    // Counted when the ship becomes fully upgraded, not again for a later level that changes no value.
    if (!UpgradesAvailable() && !wasMaxed) {
        if (AchievementsManager* achievements = AchievementsManager::instance())
            achievements->data.shipUpgradesMaxed.Add(1);
        Analytics::OnShipMaxUpgrade(data_->_templatePath.empty() ? "error" : data_->ShipName());
    }
    if (PlayerStats* stats = PlayerStats::instance()) stats->reportChallenges();
}

}  // namespace brisal
