#pragma once
// The single long-lived owner of the main saved record (on "Game Dependencies"). It loads the
// record once when created, answers the game's questions through static accessors (each with a
// fallback when there is no manager), and writes the record to the preference-store target under
// "SaveData": at once for advert bookkeeping, game over and reset, otherwise at most once per frame
// after a RequestSave. Which operation does which is fixed in SaveDataManager.cpp's sections.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/SaveData.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shared/DateTime.h"
#include "shared/PickupKind.h"

namespace brisal {

struct ShipData2;

class SaveDataManager : public Component {
public:
    using AudioSettingChangedCallback = std::function<void()>;
    static constexpr const char* kRecordKey = "SaveData";
    // A record that had to be mended on load is kept as it was stored under this key (file target)
    // until the next damaged load or an erase.
    static constexpr const char* kDamagedCopyKey = "SaveData-damaged";

    SaveData m_xSaveData;
    bool m_bSaveRequested = false;
    PickupKind::PICKUPS m_eVideoAdBoost = PickupKind::Invalid;

    // Life and storage.
    static SaveDataManager* Get();
    static bool Initialised() { return Get() != nullptr; }
    static void RequestSave();
    void Save();
    void Load();
    void ResetToDefaults();
    static void OnGameOver();
    // The main menu's erase: every record and preference removed, then a fresh record saved, and
    // every other record kept in memory reset (see shared/ErasedRecords.h). The advert times survive.
    static void EraseAllSavedData();

    // Coins.
    static int GetCoins();
    static void AddCoins(int i_iValue, const std::string& reason);
    static bool RemoveCoins(int i_iCost, const std::string& purchase);
    static void SetInitialCoins(int i_iValue);
    // The tutorial's starting coins, added to the balance once per saved game; never taken away.
    static void GiveTutorialCoinsOnce(int i_iValue);
    // Buys a level: the coins and the level are written together in one save of this record, then
    // the level joins the player record's owned levels. False (nothing changed) when the coins do
    // not cover the cost or the level is owned already.
    static bool PurchaseLevel(const std::string& generatorName, int i_iCost);
    // At start: every level this record says was bought joins the player record, so a purchase
    // killed between its two writes is whole at the next start.
    static void RestorePurchasedLevels();

    // Ships.
    static ShipSaveData* GetShipSaveData(const ShipData2* i_xData);
    static std::string GetActiveShipID();
    static void SetActiveShipID(const std::string& id);
    // The active ship's catalogue entry joined with its save entry; nothing without a manager or
    // a catalogue. An active id the catalogue does not list is replaced (and a save requested).
    static std::optional<ShipDataWrapper> GetActiveShipData();

    // Rewarded-advert boost (not stored).
    static void SetVideoAdBoost(PickupKind::PICKUPS i_eBoost);
    static bool HasVideoAdBoost();
    static PickupKind::PICKUPS GetAndConsumeVideoAdBoost();

    // Tutorial, level and counters.
    static void SetLastTutorialID(const std::string& id);
    static std::string GetLastTutorialID();
    static std::string LastPlayedLevelID();
    static void SetLastPlayedLevelID(const std::string& id);
    static int IncrementGamesPlayed();
    static int GetNumGamesPlayed();

    // Audio settings.
    static bool IsMusicEnabled();
    static bool IsSFXEnabled();
    static void SetMusicEnabled(bool i_bValue);
    static void SetSFXEnabled(bool i_bValue);
    // Returns an id to unregister with; 0 without a manager.
    static int RegisterAudioSettingsChangedCallback(AudioSettingChangedCallback callback);
    static void UnregisterAudioSettingsChangedCallback(int id);
    void InvokeAudioSettingsChangedCallback();

    // Animals.
    static void OnAnimalRescued(const std::string& animalID);
    static bool GetAnimalRescued(const std::string& animalID);

    // Best distances per leaderboard.
    static void SetHighscore(const std::string& leaderboard, std::int64_t score);
    static std::int64_t GetHighscore(const std::string& leaderboard);
    static void ReportHighscores();
    static std::int32_t GetMaxDistanceTravelled();
    static std::int32_t GetMinDistanceTravelled();

    // Adverts.
    static void OnAdShown(const std::string& placement);
    static DateTime GetLastAdTime(const std::string& placement);
    static void OnAutoAdShown();
    static int NumGamesSinceAutoAd();
    static DateTime LastAutoAdTime();

    // Rate-app bookkeeping.
    static void OnDidRateApp();
    static void OnDidShowRateApp();
    static void OnRateAppLater();
    static bool GetDidRateApp();
    static DateTime GetLastRateAppRequest();

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void ValidateAgainstCatalogue();
    static void KeepDamagedCopy(std::string_view bytes);

    std::vector<std::pair<int, AudioSettingChangedCallback>> m_fnAudioSettingChangedCallback;
    int nextCallbackId_ = 0;
};

}  // namespace brisal
