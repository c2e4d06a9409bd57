/*
 * Builds, repairs and prepares the saved game held in memory. After loading, RepairAfterLoad
 * brings plain values back into range and fills the working set of rescued animals; the functions
 * that take the catalogue then match ship entries, the active ship and the unlocked ships to it.
 * Before saving, PrepareForSave copies the set back into the list that is stored. The repair
 * functions return whether they corrected something.
 */
#include "persistence/SaveData.h"

#include "data/ShipDataList.h"
#include "platform/engine/Log.h"

namespace brisal {

SaveData::SaveData() : _lastAppVersion(BRISAL_VERSION), _lastRateAppRequest(DateTime::LocalNow()) {}

void SaveData::ResetToDefaults(const ShipDataList* catalogue) {
    Log::Info("Reseting Save Data to defaults...");
    _lastAppVersion = BRISAL_VERSION;
    _animalIDsRescued.clear();
    _animalsRescued.clear();
    m_iCoins = 0;
    m_xShipData.clear();
    m_selectedShipID.clear();
    // Without a catalogue the save has no ship entries and no selected ship.
    if (catalogue) {
        for (const ShipData2& ship : catalogue->m_xShipData)
            m_xShipData.emplace(ship.m_id, ShipSaveData(ship));
        // The first ship of the catalogue is the starting ship, both selected and unlocked. Its
        // entry was made by the loop above.
        if (!catalogue->m_xShipData.empty()) {
            m_selectedShipID = catalogue->m_xShipData.front().m_id;
            m_xShipData[m_selectedShipID].m_bUnlocked = true;
        }
    }
    _lastTutorialID.clear();
    m_bTutorialCoinsGiven = false;
    _lastLevelID.clear();
    _purchasedLevels.clear();
    m_bMusicEnabled = true;
    m_bSFXEnabled = true;
    _numGamesPlayed = 0;
    _highScores.clear();
    _didRateApp = false;
    _lastRateAppRequest = DateTime::LocalNow();
    NumGamesSinceAutoAd = 0;
    TimestampOfLastAutoAd = 0;
}

namespace {

// 9999-12-31T23:59:59, the last second a DateTime can show.
constexpr std::int64_t kLastCalendarSecond = 315537897599;

// 0 counts as inside, so a time that was reset to 0 passes the next check.
bool InCalendar(std::int64_t seconds) {
    return seconds >= 0 && seconds <= kLastCalendarSecond;
}

}  // namespace

// Every bad value is replaced and logged on its own, so one fault does not cost the player the
// rest of the save. The result is true if at least one value was mended.
bool SaveData::RepairAfterLoad() {
    bool mended = false;
    // Only the set is cleaned here. The empty ids stay in the list until PrepareForSave rebuilds
    // it from the set.
    for (const std::string& id : _animalIDsRescued) {
        if (!id.empty())
            _animalsRescued.insert(id);
        else
            mended = true;
    }
    if (mended) Log::Warning("SaveData: empty animal ids in the rescued list were left out");
    if (m_iCoins < 0) {
        Log::Warning("SaveData: a coin balance of {} cannot be; it is 0 now", m_iCoins);
        m_iCoins = 0;
        mended = true;
    }
    // Both counts follow one rule, so the loop holds pointers and writes the 0 through them.
    for (auto [counter, name] : {std::pair{&NumGamesSinceAutoAd, "games since the last automatic advert"},
                                 {&_numGamesPlayed, "games played"}}) {
        if (*counter >= 0) continue;
        Log::Warning("SaveData: a count of {} {} cannot be; it is 0 now", *counter, name);
        *counter = 0;
        mended = true;
    }
    // A negative score becomes 0, but its leaderboard keeps its entry.
    for (auto& [leaderboard, score] : _highScores) {
        if (score >= 0) continue;
        Log::Warning("SaveData: the best distance {} on {} cannot be; it is 0 now", score, leaderboard);
        score = 0;
        mended = true;
    }
    if (!InCalendar(TimestampOfLastAutoAd)) {
        Log::Warning("SaveData: the last automatic advert time {} is outside the calendar; it is 0 now",
                     TimestampOfLastAutoAd);
        TimestampOfLastAutoAd = 0;
        mended = true;
    }
    for (auto& [placement, seconds] : LastTimeAdShown) {
        if (InCalendar(seconds)) continue;
        Log::Warning(
            "SaveData: the last time placement {} was shown, {}, is outside the calendar; it is 0 now",
            placement, seconds);
        seconds = 0;
        mended = true;
    }
    // Falls back to the present, as a new save does, and not to 0 like the advert times.
    if (!InCalendar(_lastRateAppRequest.Seconds())) {
        Log::Warning("SaveData: the rate-app request time {} is outside the calendar; it is now",
                     _lastRateAppRequest.Seconds());
        _lastRateAppRequest = DateTime::LocalNow();
        mended = true;
    }
    Log::Info("Animals Rescued Count: {}", _animalsRescued.size());
    return mended;
}

// Adds missing ships first, so the new entries go through Repair with the old ones. The result
// speaks only of repaired values; adding or removing a ship does not set it.
bool SaveData::ValidateShipData(const ShipDataList& catalogue) {
    bool repaired = false;
    for (const ShipData2& ship : catalogue.m_xShipData) {
        if (m_xShipData.count(ship.m_id)) continue;
        m_xShipData.emplace(ship.m_id, ShipSaveData(ship));
        Log::Info("SaveData::ValidateShipData added ship with ID {}", ship.m_id);
    }
    // Erasing inside the loop would invalidate the iterator it stands on, so unknown ids are
    // collected and removed afterwards.
    std::vector<std::string> unknown;
    for (auto& [id, entry] : m_xShipData) {
        const ShipData2* ship = catalogue.GetShipDataFromID(id);
        if (!ship) {
            unknown.push_back(id);
        } else if (int fixed = entry.Repair(*ship)) {
            repaired = true;
            Log::Warning("SaveData: ship {} had {} value(s) out of range; they were brought back into range",
                         id, fixed);
        }
    }
    for (const std::string& id : unknown) {
        m_xShipData.erase(id);
        Log::Info("SaveData::ValidateShipData removed ship with ID {}", id);
    }
    return repaired;
}

bool SaveData::RepairActiveShip(const ShipDataList& catalogue) {
    // Nothing to choose from, and front() below needs at least one ship.
    if (catalogue.m_xShipData.empty()) return false;
    for (const ShipData2& ship : catalogue.m_xShipData)
        if (ship.m_id == m_selectedShipID) return false;
    // The first ship is the fallback; the first one in catalogue order that the player has
    // unlocked takes its place.
    const ShipData2* chosen = &catalogue.m_xShipData.front();
    for (const ShipData2& ship : catalogue.m_xShipData) {
        auto it = m_xShipData.find(ship.m_id);
        if (it != m_xShipData.end() && it->second.m_bUnlocked) {
            chosen = &ship;
            break;
        }
    }
    // An existing entry is kept with its upgrades; a new one is built only when the ship has none.
    ShipSaveData& entry = m_xShipData.try_emplace(chosen->m_id, *chosen).first->second;
    entry.m_bUnlocked = true;
    // Logged before the assignment below, while the old id is still there to name.
    Log::Warning("SaveData: the active ship \"{}\" is not in the catalogue; ship {} is active now",
                 m_selectedShipID, chosen->m_id);
    m_selectedShipID = chosen->m_id;
    return true;
}

// Changes something only when no catalogue ship is unlocked. Unlocked entries for ships outside
// the catalogue do not count.
bool SaveData::EnsureAShipIsUnlocked(const ShipDataList& catalogue) {
    if (catalogue.m_xShipData.empty()) return false;
    for (const ShipData2& ship : catalogue.m_xShipData) {
        auto it = m_xShipData.find(ship.m_id);
        if (it != m_xShipData.end() && it->second.m_bUnlocked) return false;
    }
    const ShipData2& first = catalogue.m_xShipData.front();
    m_xShipData.try_emplace(first.m_id, first).first->second.m_bUnlocked = true;
    Log::Warning("SaveData: no ship of the catalogue is unlocked; ship {} is unlocked now", first.m_id);
    return true;
}

void SaveData::PrepareForSave() {
    _lastAppVersion = BRISAL_VERSION;
    // Replaces the whole list, so ids that are no longer in the set disappear from the record too.
    _animalIDsRescued.assign(_animalsRescued.begin(), _animalsRescued.end());
}

}  // namespace brisal
