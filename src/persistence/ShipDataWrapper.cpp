/*
 * Joins a ship's catalogue entry with its saved entry and does all reading and upgrading through
 * one table, kLines. Each row holds small functions that fetch a line's saved level, level count,
 * value and price, so one set of methods serves ten differently stored lines. Reads go through
 * ListedLevel, which keeps the index on the list; Upgrade works on the level as stored. An upgrade
 * checks for a next level, notes whether the ship was already fully upgraded, raises the level and
 * then runs AfterUpgrade, which updates statistics, the achievement and the challenges. Nothing
 * here takes coins or writes the save.
 */
#include "persistence/ShipDataWrapper.h"

#include <algorithm>
#include <iterator>

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "persistence/ShipSaveData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "services/Analytics.h"

namespace brisal {
namespace {

using Line = ShipDataWrapper::Line;
using StatField = PlayerStat PlayerStatsData::*;

// How a line counts as maxed.
enum class MaxedWhen {
    // With values 10, 20, 20 the line counts as maxed from level 1 on, though Upgrade still
    // accepts the step to level 2.
    LastValue,  // its value equals the last entry's value, though more entries may follow
    LastLevel,  // its level is the last one listed
};

// One upgradable line: where its level is saved and how its listed levels read. Levels passed to
// value and cost are within [0, count).
struct LineRow {
    Line line;
    const char* name;      // in log lines
    const char* notMaxed;  // what UpgradesAvailable logs
    MaxedWhen maxedWhen;
    StatField maxedStat;  // counted by the upgrade that maxes the line; null: none
    // The level exactly as saved, which may lie off the list; ListedLevel is what brings it into
    // range.
    int (*level)(const ShipSaveData&);
    // Raises without any bounds test, so Upgrade must have checked that a next level exists.
    void (*raise)(ShipSaveData&);
    int (*count)(const ShipData2&);
    // Must not be called for a line with no entries: the list is indexed directly. LineValue and
    // LineMaxValue test for that first.
    int (*value)(const ShipData2&, int level);
    int (*cost)(const ShipData2&, int level);
};

int EntryValue(const ShipIntStatData& e) {
    return e.m_xValue;
}
int EntryValue(const ShipFormationStatData& e) {
    // The formation enumerator travels as a plain int so that it fits the table; GetFormationValue
    // casts it back.
    return static_cast<int>(e.m_xValue);
}
// A gun entry's value is its picture index: 3 levels per gun kind.
int EntryValue(const ShipGunStatData& e) {
    // Kind 1 at level 2 gives 1 * 3 + 2 = 5. A fourth level within a kind would collide with the
    // first picture of the next kind.
    return static_cast<int>(e.m_eType) * 3 + e.m_iLevel;
}

// A line kept as a list in the catalogue and a level index in the save entry.
template <auto List, auto Level>
constexpr LineRow ListLine(Line line, const char* name, const char* notMaxed, MaxedWhen maxedWhen,
                           StatField maxedStat = nullptr) {
    // List and Level are template arguments, so the lambdas capture nothing and convert to the
    // plain function pointers that LineRow holds. That is also what lets the whole table be built
    // at compile time.
    return {
        line,
        name,
        notMaxed,
        maxedWhen,
        maxedStat,
        [](const ShipSaveData& s) { return static_cast<int>(s.*Level); },
        [](ShipSaveData& s) { ++(s.*Level); },
        [](const ShipData2& d) { return static_cast<int>((d.*List).size()); },
        [](const ShipData2& d, int level) { return EntryValue((d.*List)[static_cast<size_t>(level)]); },
        [](const ShipData2& d, int level) { return (d.*List)[static_cast<size_t>(level)].m_iUpgradeCost; }};
}

// Backfire is bought once: level 0 before, 1 after, one price listed.
constexpr LineRow BackFireLine() {
    // The count is fixed at 2, so Upgrade works from level 0 (0 + 1 < 2) and is refused at level
    // 1. The value is the level itself, which makes the maximum value 1.
    return {Line::BackFire,
            "backfire",
            "BackFire not maxed",
            MaxedWhen::LastLevel,
            nullptr,
            [](const ShipSaveData& s) { return s._backFireEnabled ? 1 : 0; },
            [](ShipSaveData& s) { s._backFireEnabled = true; },
            [](const ShipData2&) { return 2; },
            [](const ShipData2&, int level) { return level; },
            [](const ShipData2& d, int) {
                // The level is ignored: the single price is given before and after the purchase,
                // and 0 when the catalogue lists none.
                return d._backFireStatData.empty() ? 0 : d._backFireStatData[0].m_iUpgradeCost;
            }};
}

using D = ShipData2;
using S = ShipSaveData;
using P = PlayerStatsData;
constexpr MaxedWhen kValue = MaxedWhen::LastValue;

// In the order UpgradesAvailable tests them, which is also the order of Line.
constexpr LineRow kLines[] = {
    ListLine<&D::m_xShieldStatData, &S::m_iShieldUpgradeLevel>(Line::Shield, "shield", "Shield not maxed",
                                                               kValue),
    ListLine<&D::m_xSlowMotionStatData, &S::m_iSlowMotionUpgradeLevel>(Line::SlowMotion, "slow motion",
                                                                       "Slow Mo not maxed", kValue),
    ListLine<&D::m_xGunStatData, &S::m_iGunTypeUpgradeLevel>(
        Line::Gun, "gun", "Gun level not maxed", MaxedWhen::LastLevel, &P::maxedGunLevelUpgradeOnShip),
    ListLine<&D::m_xFormationStatData, &S::m_iFormationUpgradeLevel>(Line::Formation, "formation",
                                                                     "Formation not maxed", kValue),
    ListLine<&D::m_xFirerateStatData, &S::m_iFirerateUpgradeLevel>(Line::Firerate, "fire rate",
                                                                   "Firerate not maxed", kValue),
    ListLine<&D::m_xAmmoCapacityStatData, &S::m_iAmmoCapacityUpgradeLevel>(
        Line::AmmoCapacity, "ammo capacity", "Ammo capacity not maxed", kValue,
        &P::maxedAmmoCapacityUpgradeOnShip),
    ListLine<&D::m_xAmmoStatData, &S::m_iAmmoUpgradeLevel>(Line::Ammo, "ammo", "Ammo max not maxed", kValue),
    ListLine<&D::m_xBombCapacityStatData, &S::m_iBombCapacityUpgradeLevel>(
        Line::BombCapacity, "bomb capacity", "Bomb capacity not maxed", kValue,
        &P::maxedBombCapacityUpgradeOnShip),
    ListLine<&D::m_xMissileCapacityStatData, &S::m_iMissileCapacityUpgradeLevel>(
        Line::MissileCapacity, "missile capacity", "Missile capacity not maxed", kValue,
        &P::maxedMissleCapacityUpgradeOnShip),
    BackFireLine(),
};
// A line added to the enumeration needs a row here and a higher kLineCount; a mismatch between the
// last two stops the build.
static_assert(std::size(kLines) == ShipDataWrapper::kLineCount);

// Row finds a line by using its enumerator as an index, so a row in the wrong place would silently
// read and upgrade another line's level.
constexpr bool RowsFollowTheLineOrder() {
    for (int i = 0; i < ShipDataWrapper::kLineCount; ++i)
        if (kLines[i].line != static_cast<Line>(i)) return false;
    return true;
}
static_assert(RowsFollowTheLineOrder(), "kLines must list every line once, in the order of Line");

// A number outside the enumeration gets the first row, Shield, instead of reading past the table.
const LineRow& Row(Line line) {
    const int i = static_cast<int>(line);
    return kLines[(i >= 0 && i < ShipDataWrapper::kLineCount) ? i : 0];
}

// The saved level brought onto the list (the last level past its end); -1 for an empty list.
int ListedLevel(const LineRow& row, const ShipData2& data, const ShipSaveData& save) {
    // With four entries a saved 9 reads as 3 and a saved -2 as 0. The empty list is answered first
    // because std::clamp has no defined result when its upper bound, here -1, is below its lower
    // one.
    const int count = row.count(data);
    return count == 0 ? -1 : std::clamp(row.level(save), 0, count - 1);
}

// The gate in front of the bomb and missile arrays: an index is used only after this returns true.
// A refusal is logged, and the callers then read 0 or change nothing.
bool ValidKind(int type, int count, const char* what) {
    if (type >= 0 && type < count) return true;
    Log::Warning("ShipDataWrapper: there is no {} type {}", what, type);
    return false;
}

// Gives null while no PlayerStats instance exists; AfterUpgrade then skips the count and the
// upgrade still stands.
PlayerStat* Stat(PlayerStat PlayerStatsData::*member) {
    PlayerStats* stats = PlayerStats::instance();
    return stats ? &(stats->data.*member) : nullptr;
}

}  // namespace

// The wrapper shares ownership of the catalogue, so data stays valid as long as the wrapper does.
// The save entry is a bare pointer and must be kept alive by its owner.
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
    // Comes after the ship has been settled, because both the message and the fresh entry read
    // *data_, which must no longer be null.
    if (!save_) {
        Log::Error("ShipDataWrapper: ship {} has no save entry; changes made through it are not kept",
                   data_->m_id);
        ownSave_ = std::make_shared<ShipSaveData>(*data_);
        save_ = ownSave_.get();
    }
}

const char* ShipDataWrapper::LineName(Line line) {
    return Row(line).name;
}

int ShipDataWrapper::LineValue(Line line) const {
    const LineRow& row = Row(line);
    const int level = ListedLevel(row, *data_, *save_);
    return level < 0 ? 0 : row.value(*data_, level);
}

// Depends on the catalogue alone. A line with no entries gives 0, the same as LineValue, so an
// empty value line counts as maxed.
int ShipDataWrapper::LineMaxValue(Line line) const {
    const LineRow& row = Row(line);
    const int count = row.count(*data_);
    return count == 0 ? 0 : row.value(*data_, count - 1);
}

// The price sits on the level being left, not the one being reached: at level 0 it is entry 0's
// cost. At the last level it still returns that entry's cost although Upgrade would refuse, so
// test IsLineMaxed before offering a purchase.
int ShipDataWrapper::LineUpgradeCost(Line line) const {
    const LineRow& row = Row(line);
    const int level = ListedLevel(row, *data_, *save_);
    return level < 0 ? 0 : row.cost(*data_, level);
}

int ShipDataWrapper::LineLevel(Line line) const {
    return Row(line).level(*save_);
}

int ShipDataWrapper::LineLevelCount(Line line) const {
    return Row(line).count(*data_);
}

bool ShipDataWrapper::IsLineMaxed(Line line) const {
    const LineRow& row = Row(line);
    if (row.maxedWhen == MaxedWhen::LastValue) return LineValue(line) == LineMaxValue(line);
    // Uses the raw level: with three entries, level 2 gives 3 >= 3 and is maxed, and so is any
    // level past the end. An empty list is maxed from level 0.
    return row.level(*save_) + 1 >= row.count(*data_);
}

void ShipDataWrapper::Upgrade(Line line) {
    const LineRow& row = Row(line);
    // The stored level is used, not the listed one, so a level already past the end is refused too
    // and not raised further.
    const int level = row.level(*save_);
    if (level + 1 >= row.count(*data_)) {
        Log::Error("ShipDataWrapper: ship {} has no {} level after {}; the upgrade is ignored", data_->m_id,
                   row.name, level);
        return;
    }
    // Has to be read before the level is raised, since afterwards the old state is gone and
    // AfterUpgrade could not tell whether this purchase finished the ship. FirstLineNotMaxed is
    // asked directly because UpgradesAvailable would add a log line.
    const bool wasMaxed = !FirstLineNotMaxed();
    row.raise(*save_);
    AfterUpgrade(line, wasMaxed);
}

// Reads the kind from the entry itself, since LineValue returns kind and level combined in one
// number. A ship with no gun entries gets GUNS.
SHIP_GUN_TYPE ShipDataWrapper::GetGunTypeValue() const {
    const int level = ListedLevel(Row(Line::Gun), *data_, *save_);
    return level < 0 ? SHIP_GUN_TYPE::GUNS : data_->m_xGunStatData[static_cast<size_t>(level)].m_eType;
}

// The level within the gun kind, not the index into the list; GetGunTypeUpgradeLevel gives the
// index.
int ShipDataWrapper::GetGunLevelValue() const {
    const int level = ListedLevel(Row(Line::Gun), *data_, *save_);
    return level < 0 ? 0 : data_->m_xGunStatData[static_cast<size_t>(level)].m_iLevel;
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
// Only sets the flag: the caller compares GetUnlockCost with the balance and takes the coins.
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
    // An unknown type leaves the earlier selection in place.
    if (ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb")) save_->m_iActiveBombType = type;
}
int ShipDataWrapper::GetActiveBombQuantity() const {
    // Goes through the checked getter, so a saved selection that is out of range reads as a stock
    // of 0 with a warning.
    return GetBombQuantity(save_->m_iActiveBombType);
}
int ShipDataWrapper::GetBombQuantity(int type) const {
    return ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb") ? save_->m_aiBombs[size_t(type)] : 0;
}
int ShipDataWrapper::GetBombPurchaseCost(int type) const {
    return ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb") ? data_->m_aiBombCost[size_t(type)] : 0;
}
void ShipDataWrapper::IncrementBombQuantity(int type) {
    // The bomb capacity line is not consulted here; a caller that wants the limit kept compares
    // with GetBombCapacityValue first.
    if (ValidKind(type, ShipDataConstants::NUM_BOMB_TYPES, "bomb"))
        SaturatingIncrement(save_->m_aiBombs[size_t(type)]);
}
void ShipDataWrapper::DecrementBombQuantity(int type) {
    // An empty stock stays at 0, so using a bomb that is not there never makes the count negative.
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
    // As with bombs, the missile capacity is left for the caller to compare.
    if (ValidKind(type, ShipDataConstants::NUM_MISSILE_TYPES, "missile"))
        SaturatingIncrement(save_->m_aiMissiles[size_t(type)]);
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
// The catalogue's airstrike capacity is not applied here either.
void ShipDataWrapper::IncrementAirstrikeQuantity() {
    SaturatingIncrement(save_->m_iAirstrikes);
}
void ShipDataWrapper::DecrementAirstrikeQuantity() {
    if (save_->m_iAirstrikes > 0) --save_->m_iAirstrikes;
}

// Walks the table from the top, so the result names the earliest unfinished line and later ones go
// unmentioned until it is done.
const char* ShipDataWrapper::FirstLineNotMaxed() const {
    for (const LineRow& row : kLines)
        if (!IsLineMaxed(row.line)) return row.notMaxed;
    return nullptr;
}

bool ShipDataWrapper::UpgradesAvailable() const {
    const char* message = FirstLineNotMaxed();
    // Logs on each call that finds something left to upgrade, so calling it every frame would
    // flood the log.
    if (message) Log::Info("{}", message);
    return message != nullptr;
}

void ShipDataWrapper::AfterUpgrade(Line line, bool wasMaxed) {
    // Counts every accepted upgrade, whichever line it was.
    if (PlayerStat* any = Stat(&PlayerStatsData::upgradeAnythingOnShip)) any->Add(1);
    // The level has already been raised, so IsLineMaxed answers for the new one. Only the gun and
    // the three capacity lines have such a statistic.
    if (const StatField maxedStat = Row(line).maxedStat; maxedStat && IsLineMaxed(line))
        if (PlayerStat* stat = Stat(maxedStat)) stat->Add(1);
    // Counted when the ship becomes fully upgraded, not again for a later level that changes no value.
    if (!UpgradesAvailable() && !wasMaxed) {
        // The achievement and the analytics event are independent: the event is sent even when no
        // achievements manager exists.
        if (AchievementsManager* achievements = AchievementsManager::instance())
            achievements->data.shipUpgradesMaxed.Add(1);
        // A ship without a template path is reported under the name "error".
        Analytics::OnShipMaxUpgrade(data_->_templatePath.empty() ? "error" : data_->ShipName());
    }
    // Comes last so that the challenges are reported with the counts added above.
    if (PlayerStats* stats = PlayerStats::instance()) stats->reportChallenges();
}

}  // namespace brisal
