#pragma once
// The player's main saved record: coins, per-ship progress, the active ship, audio settings,
// tutorial and level bookmarks, rescued animals, best distances, games-played and advert counters,
// and the rate-app bookkeeping. Stored whole under "SaveData" by SaveDataManager.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "persistence/ShipSaveData.h"
#include "shared/DateTime.h"

namespace brisal {

struct ShipDataList;

struct SaveData {
    SaveData();

    std::string _lastAppVersion;
    std::int32_t m_iCoins = 0;
    std::map<std::string, ShipSaveData> m_xShipData;
    std::string m_selectedShipID;  // empty: none
    std::string _lastTutorialID;
    // The tutorial's starting coins were added once already (a reset or skip never adds them again).
    bool m_bTutorialCoinsGiven = false;
    bool m_bMusicEnabled = true;
    bool m_bSFXEnabled = true;
    std::int32_t NumGamesSinceAutoAd = 0;
    std::int64_t TimestampOfLastAutoAd = 0;  // seconds since 0001-01-01, UTC
    std::map<std::string, std::int64_t> LastTimeAdShown;
    std::vector<std::string> _animalIDsRescued;
    std::int32_t _numGamesPlayed = 0;
    std::string _lastLevelID;
    // Levels bought with coins, written with the coins that paid for them; the player record's list
    // of owned levels is brought in line with it at every start.
    std::vector<std::string> _purchasedLevels;
    std::map<std::string, std::int64_t> _highScores;
    bool _didRateApp = false;
    DateTime _lastRateAppRequest;
    // Not stored: rebuilt from _animalIDsRescued after a load, copied back before a save.
    std::set<std::string> _animalsRescued;

    const std::set<std::string>& AnimalsRescued() const { return _animalsRescued; }

    // Back to a fresh record: a locked entry per catalogue ship, the first one active and unlocked.
    // The advert times are kept.
    void ResetToDefaults(const ShipDataList* catalogue);
    // After a load: the rescued set from its stored list, and values no record can hold (a negative
    // balance, count or best distance, empty animal ids, times outside the calendar), each brought
    // into range with a log line. True when something was mended.
    bool RepairAfterLoad();
    // Adds an entry for every catalogue ship that has none, drops entries of ships the catalogue
    // no longer lists, and brings stored levels back into range. True when a stored value had to be
    // brought back into range.
    bool ValidateShipData(const ShipDataList& catalogue);
    // Makes the active ship one the catalogue lists when it is not: the first unlocked ship, else
    // the first ship (unlocked). True when it changed.
    bool RepairActiveShip(const ShipDataList& catalogue);
    // Every player owns a ship: with none of the catalogue's ships unlocked, the first one is. True
    // when it changed.
    bool EnsureAShipIsUnlocked(const ShipDataList& catalogue);
    // Before a save: the version stamp and the stored form of the rescued set.
    void PrepareForSave();
};

}  // namespace brisal
