/*
 * Keeps the player's saved record in memory and moves it to and from the record store. Creation
 * claims the single instance and loads the record, which is then checked against the ship
 * catalogue. After that, the static calls reach the same m_xSaveData through M() and fall back to
 * a neutral result when no manager exists. Changes reach storage in three ways: some calls save at
 * once, some set m_bSaveRequested for the late update, and some change memory only and travel with
 * whichever save comes next. Before adding a setter, decide which of the three it needs.
 */
#include "persistence/SaveDataManager.h"

#include <algorithm>
#include <limits>

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/GameCenter.h"
#include "persistence/SaveDataReading.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "services/Analytics.h"
#include "shared/ErasedRecords.h"
#include "shared/KeyBindings.h"
#include "shared/SingleInstance.h"
#include "shared/SoundSettings.h"

namespace brisal {
namespace {

// Null until an instance has been claimed, so callers test the result before using it.
SaveDataManager* M() {
    return SaveDataManager::Get();
}

// Advert times are taken in UTC, so a change of the device's time zone does not shift them.
std::int64_t NowSeconds() {
    return DateTime::UtcNow().Seconds();
}

}  // namespace

// ---- life and storage --------------------------------------------------------------------------

SaveDataManager* SaveDataManager::Get() {
    return SingleInstance<SaveDataManager>::Get();
}

void SaveDataManager::OnCreate() {
    // An instance that fails the claim stops here and neither loads nor replaces the sound query.
    if (!SingleInstance<SaveDataManager>::Claim(*this)) return;
    // The pool below asks through SoundSettings.
    SoundSettings::SetSoundEffectsQuery([] { return IsSFXEnabled(); });
    Load();
}

void SaveDataManager::OnLateUpdate() {
    // Runs after the frame's updates, so several requests made in one frame end in a single write;
    // Save clears the flag.
    if (m_bSaveRequested) Save();
}

void SaveDataManager::RequestSave() {
    if (SaveDataManager* m = M()) m->m_bSaveRequested = true;
}

void SaveDataManager::Load() {
    Log::Info("SaveDataManager::Load");
    // A current version that cannot be used is set aside by the record store, which then offers
    // the backup; what the current one still says is handed over as well.
    const RecordReading stored =
        Records().ReadWithDetails(kRecordKey, StoreTarget::Preferences, RecordKind::Object);
    // May be null here. The reading then skips the mending of ship stocks, and the catalogue check
    // further down leaves the ships alone.
    std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList();
    const SaveDataOutcome outcome =
        ReadSaveData(stored.record, stored.unusableBytes, catalogue.get(), m_xSaveData);
    // Absent is returned before anything is read into m_xSaveData, so there is nothing to
    // validate. The reset fills the record and saves it at once.
    if (outcome == SaveDataOutcome::Absent) {
        // Only a store with neither a record nor set-aside bytes counts as a first start; anything
        // else means a saved game existed and was lost, which is logged as an error.
        if (stored.unusableBytes.empty() && !stored.record)
            Log::Info("SaveData: there is no saved game; a new one starts");
        else
            Log::Error("SaveData: nothing of the saved game could be read; a new one starts");
        ResetToDefaults();
        return;
    }
    // The bytes the store set aside already stand for a torn record; a mended one is kept here.
    if (outcome == SaveDataOutcome::Mended && stored.unusableBytes.empty()) KeepDamagedCopy(stored.bytes);
    // Runs after the damaged copy is kept, because a correction here can request a save that
    // replaces the stored record.
    ValidateAgainstCatalogue();
    // The mended record replaces the damaged one at the next frame's save.
    if (outcome != SaveDataOutcome::AsStored) RequestSave();
}

// The bytes exactly as they were stored: a plain copy, never the parsed tree written out again.
void SaveDataManager::KeepDamagedCopy(std::string_view bytes) {
    // A key that yields no file name means no copy is kept; loading goes on either way.
    const std::optional<std::string> name = ObjectStore::FileNameForKey(kDamagedCopyKey);
    if (name && Records().KeepFile(*name, bytes))
        Log::Warning("SaveData: the record as it was stored is kept in the record \"{}\"", kDamagedCopyKey);
}

// Brings ships and the active id in line with the catalogue. Entries are completed first, because
// the two later repairs look for an unlocked ship among them.
void SaveDataManager::ValidateAgainstCatalogue() {
    std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList();
    if (catalogue && catalogue->m_xShipData.empty()) {
        // Broken content must not cost the player every ship they own.
        Log::Error(
            "SaveData: the ship catalogue lists no ship; the stored ship entries are kept as they are");
        // Dropping this local pointer skips the validation below and leads to the early return, so
        // no entry is removed.
        catalogue.reset();
    }
    bool changed = catalogue && m_xSaveData.ValidateShipData(*catalogue);
    Log::Info("Loaded Active Ship ID: {}", m_xSaveData.m_selectedShipID);
    if (!catalogue) return;
    // A stored active id the catalogue no longer lists would leave every later lookup without a ship.
    if (!catalogue->GetShipDataFromID(m_xSaveData.m_selectedShipID)) {
        Log::Error("Can't get ship from id: {} {}", m_xSaveData.m_selectedShipID,
                   catalogue->m_xShipData.size());
        // The repair stands left of the || so that it runs even when changed is already true; the
        // other way round, short-circuiting would skip it. The next step follows the same rule.
        changed = m_xSaveData.RepairActiveShip(*catalogue) || changed;
    }
    changed = m_xSaveData.EnsureAShipIsUnlocked(*catalogue) || changed;
    if (changed) RequestSave();
}

void SaveDataManager::ResetToDefaults() {
    Log::Info("SaveDataManager::ResetToDefaults");
    std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList();
    // The catalogue pointer may be null. The record is reset in place, which is how the advert
    // times held in it can outlive a reset.
    m_xSaveData.ResetToDefaults(catalogue.get());
    Save();
}

void SaveDataManager::Save() {
    Log::Info("SaveDataManager::Save");
    // The rescued animals live in a set that is not stored itself, so their stored list must be
    // refreshed before the record is written out.
    m_xSaveData.PrepareForSave();
    Records().Write(kRecordKey, WriteRecord(m_xSaveData), StoreTarget::Preferences);
    Records().Commit();
    // Also cancels a request made earlier in the frame, since this write already carried those
    // changes.
    m_bSaveRequested = false;
}

void SaveDataManager::OnGameOver() {
    if (SaveDataManager* m = M()) {
        // The counter stops at its largest value instead of wrapping to a negative one.
        SaturatingIncrement(m->m_xSaveData.NumGamesSinceAutoAd);
        m->Save();
    }
}

// The order matters: both stores are emptied first, and only then does the reset write the fresh
// record. Reset earlier, that new record would be erased along with the rest.
void SaveDataManager::EraseAllSavedData() {
    Log::Info("SaveDataManager: erasing all saved data");
    Records().RemoveAll();
    Prefs().DeleteAll();
    KeyBindings::Reload();
    if (SaveDataManager* m = M()) m->ResetToDefaults();
    ErasedRecords::ResetAll();
}

// ---- coins -------------------------------------------------------------------------------------

int SaveDataManager::GetCoins() {
    return M() ? M()->m_xSaveData.m_iCoins : 0;
}

// Zero and negative amounts are ignored, so this can't be used to take coins away. The sum stops
// at the 32-bit limit: a balance of 2,147,483,600 plus 100 becomes 2,147,483,647.
void SaveDataManager::AddCoins(int i_iValue, const std::string& reason) {
    SaveDataManager* m = M();
    if (i_iValue <= 0 || !m) return;
    m->m_xSaveData.m_iCoins = SaturatingAdd<std::int32_t>(m->m_xSaveData.m_iCoins, i_iValue);
    Analytics::OnReceivedCoins(i_iValue, reason);
    RequestSave();
}

// Takes the coins only when the balance covers the whole cost; a balance of 50 pays a cost of 50
// and leaves 0. A negative cost is refused because subtracting it would add coins. No save is
// requested, so the caller must store the new balance together with what was bought, as
// PurchaseLevel does.
bool SaveDataManager::RemoveCoins(int i_iCost, const std::string& purchase) {
    SaveDataManager* m = M();
    if (i_iCost < 0 || !m || m->m_xSaveData.m_iCoins < i_iCost) return false;
    m->m_xSaveData.m_iCoins -= i_iCost;
    Analytics::OnSpentCoins(i_iCost, purchase);
    return true;
}

void SaveDataManager::SetInitialCoins(int i_iValue) {
    // Replaces the balance instead of adding to it, and requests no save.
    if (SaveDataManager* m = M()) m->m_xSaveData.m_iCoins = i_iValue;
}

void SaveDataManager::GiveTutorialCoinsOnce(int i_iValue) {
    SaveDataManager* m = M();
    if (!m || m->m_xSaveData.m_bTutorialCoinsGiven) return;
    // The flag and the coins sit in the same record, so one save stores both.
    m->m_xSaveData.m_bTutorialCoinsGiven = true;
    AddCoins(i_iValue, "Tutorial");
    // AddCoins returns early for an amount of zero or less, so the flag needs its own request to
    // be stored.
    RequestSave();
}

bool SaveDataManager::PurchaseLevel(const std::string& generatorName, int i_iCost) {
    SaveDataManager* m = M();
    PlayerData* player = PlayerData::Get();
    if (!m || !player || generatorName.empty() || player->isLevelPurchased(generatorName)) return false;
    std::vector<std::string>& bought = m->m_xSaveData._purchasedLevels;
    // A level already listed here but missing from the player record was paid for earlier, so it
    // is handed over without a second charge.
    if (std::find(bought.begin(), bought.end(), generatorName) == bought.end()) {
        if (!RemoveCoins(i_iCost, "Level")) return false;
        bought.push_back(generatorName);
        // Written before the player record is touched. If the app dies in between,
        // RestorePurchasedLevels finds the level in this list and completes the purchase.
        m->Save();
    }
    player->purchaseLevel(generatorName);
    return true;
}

// Can be run repeatedly: levels the player already owns are skipped, and no coins move. PlayerData
// must exist by then, otherwise nothing is restored.
void SaveDataManager::RestorePurchasedLevels() {
    SaveDataManager* m = M();
    PlayerData* player = PlayerData::Get();
    if (!m || !player) return;
    for (const std::string& level : m->m_xSaveData._purchasedLevels) {
        if (level.empty() || player->isLevelPurchased(level)) continue;
        Log::Warning("SaveData: {} was paid for but missing from the player record; it is owned again",
                     level);
        player->purchaseLevel(level);
    }
}

// ---- ships -------------------------------------------------------------------------------------

ShipSaveData* SaveDataManager::GetShipSaveData(const ShipData2* i_xData) {
    if (!i_xData) {
        Log::Error("i_xData is null!");
        return nullptr;
    }
    // The pointer returned below leads into m_xShipData. Adding other ships leaves it valid, as
    // std::map does not move its entries, but it must not be used once its own entry is removed.
    SaveDataManager* m = M();
    if (!m) return nullptr;
    // A ship that gained a place in the catalogue since the load gets its entry now.
    return &m->m_xSaveData.m_xShipData.try_emplace(i_xData->m_id, *i_xData).first->second;
}

std::string SaveDataManager::GetActiveShipID() {
    if (!M()) {
        Log::Error("s_xInstance is null! Can't get active ship!");
        return {};
    }
    // Gives the stored id without checking it against the catalogue; GetActiveShipData is the call
    // that repairs it.
    return M()->m_xSaveData.m_selectedShipID;
}

void SaveDataManager::SetActiveShipID(const std::string& id) {
    // Accepts any id and requests no save. An id the catalogue does not list is replaced the next
    // time GetActiveShipData runs.
    if (SaveDataManager* m = M()) m->m_xSaveData.m_selectedShipID = id;
}

std::optional<ShipDataWrapper> SaveDataManager::GetActiveShipData() {
    SaveDataManager* m = M();
    std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList();
    if (!m || !catalogue) return std::nullopt;
    SaveData& save = m->m_xSaveData;
    const ShipData2* ship = catalogue->GetShipDataFromID(save.m_selectedShipID);
    if (!ship) {
        Log::Error("Can't get ship from id: {} {}", save.m_selectedShipID, catalogue->m_xShipData.size());
        if (!save.RepairActiveShip(*catalogue)) return std::nullopt;  // an empty catalogue
        RequestSave();
        // The repair changed the selected id, so the ship has to be looked up again.
        ship = catalogue->GetShipDataFromID(save.m_selectedShipID);
    }
    // GetShipSaveData creates the save entry if this ship has none yet.
    return ShipDataWrapper(catalogue, ship, GetShipSaveData(ship));
}

// ---- rewarded-advert boost ---------------------------------------------------------------------

void SaveDataManager::SetVideoAdBoost(PickupKind::PICKUPS i_eBoost) {
    // Holds one boost at a time; a new one replaces a boost not yet used.
    if (SaveDataManager* m = M()) m->m_eVideoAdBoost = i_eBoost;
}
bool SaveDataManager::HasVideoAdBoost() {
    return M() && M()->m_eVideoAdBoost != PickupKind::Invalid;
}
PickupKind::PICKUPS SaveDataManager::GetAndConsumeVideoAdBoost() {
    SaveDataManager* m = M();
    if (!m) return PickupKind::Invalid;
    // Reading and clearing happen together, so a boost is handed out once and the next call gets
    // Invalid.
    return std::exchange(m->m_eVideoAdBoost, PickupKind::Invalid);
}

// ---- tutorial, level and counters --------------------------------------------------------------

void SaveDataManager::SetLastTutorialID(const std::string& id) {
    // Changes memory only, unlike SetLastPlayedLevelID, which also requests a save.
    if (SaveDataManager* m = M()) m->m_xSaveData._lastTutorialID = id;
}
std::string SaveDataManager::GetLastTutorialID() {
    return M() ? M()->m_xSaveData._lastTutorialID : std::string();
}
std::string SaveDataManager::LastPlayedLevelID() {
    return M() ? M()->m_xSaveData._lastLevelID : std::string();
}
void SaveDataManager::SetLastPlayedLevelID(const std::string& id) {
    if (SaveDataManager* m = M()) {
        m->m_xSaveData._lastLevelID = id;
        RequestSave();
    }
}
int SaveDataManager::IncrementGamesPlayed() {
    // Requests no save; the count is stored with the next one.
    return M() ? SaturatingIncrement(M()->m_xSaveData._numGamesPlayed) : 0;
}
int SaveDataManager::GetNumGamesPlayed() {
    return M() ? M()->m_xSaveData._numGamesPlayed : 0;
}

// ---- audio -------------------------------------------------------------------------------------

bool SaveDataManager::IsMusicEnabled() {
    // Without a manager the answer is off, although a fresh record starts with music on.
    return M() && M()->m_xSaveData.m_bMusicEnabled;
}
bool SaveDataManager::IsSFXEnabled() {
    return M() && M()->m_xSaveData.m_bSFXEnabled;
}

// The new value is in place before the listeners run, so one that asks IsMusicEnabled gets it.
// They are told even when the value did not change, and no save is requested. SetSFXEnabled works
// the same way.
void SaveDataManager::SetMusicEnabled(bool i_bValue) {
    if (SaveDataManager* m = M()) {
        m->m_xSaveData.m_bMusicEnabled = i_bValue;
        m->InvokeAudioSettingsChangedCallback();
    }
}
void SaveDataManager::SetSFXEnabled(bool i_bValue) {
    if (SaveDataManager* m = M()) {
        m->m_xSaveData.m_bSFXEnabled = i_bValue;
        m->InvokeAudioSettingsChangedCallback();
    }
}

int SaveDataManager::RegisterAudioSettingsChangedCallback(AudioSettingChangedCallback callback) {
    SaveDataManager* m = M();
    // An empty std::function throws when called, so it is refused here instead of failing during a
    // later notification.
    if (!m || !callback) return 0;
    // The counter is raised before use, so the first id is 1 and 0 stays free to mean that nothing
    // was registered. Ids are not reused after an unregister.
    m->m_fnAudioSettingChangedCallback.emplace_back(++m->nextCallbackId_, std::move(callback));
    return m->nextCallbackId_;
}
void SaveDataManager::UnregisterAudioSettingsChangedCallback(int id) {
    if (SaveDataManager* m = M())
        std::erase_if(m->m_fnAudioSettingChangedCallback, [id](const auto& e) { return e.first == id; });
}
void SaveDataManager::InvokeAudioSettingsChangedCallback() {
    // A copy: a listener may unregister itself while being told.
    const auto listeners = m_fnAudioSettingChangedCallback;
    // The round follows the list as it stood at the start: a listener added meanwhile waits for
    // the next change, and one removed meanwhile is still called this time.
    for (const auto& [id, callback] : listeners) callback();
}

// ---- animals -----------------------------------------------------------------------------------

void SaveDataManager::OnAnimalRescued(const std::string& animalID) {
    SaveDataManager* m = M();
    if (!m) return;
    std::set<std::string>& rescued = m->m_xSaveData._animalsRescued;
    if (rescued.count(animalID)) Analytics::OnAnimalRescued(animalID);
    // Inserting an id already in the set changes nothing, so the size logged next counts distinct
    // ids.
    rescued.insert(animalID);
    Log::Info("Animal types rescued: {}", rescued.size());
    RequestSave();
}
bool SaveDataManager::GetAnimalRescued(const std::string& animalID) {
    return M() && M()->m_xSaveData._animalsRescued.count(animalID) > 0;
}

// ---- best distances ----------------------------------------------------------------------------

void SaveDataManager::SetHighscore(const std::string& leaderboard, std::int64_t score) {
    SaveDataManager* m = M();
    if (!m) return;
    // The first score for a leaderboard is stored as it is; later ones only raise it. With 120
    // stored, 90 changes nothing and 150 replaces it. No save is requested.
    auto [it, added] = m->m_xSaveData._highScores.try_emplace(leaderboard, score);
    if (!added && score >= it->second) it->second = score;
}
std::int64_t SaveDataManager::GetHighscore(const std::string& leaderboard) {
    if (!M()) return 0;
    const auto& scores = M()->m_xSaveData._highScores;
    // Uses find instead of the index operator, which would add a zero entry for an unknown
    // leaderboard and pull GetMinDistanceTravelled down to 0.
    auto it = scores.find(leaderboard);
    return it == scores.end() ? 0 : it->second;
}
void SaveDataManager::ReportHighscores() {
    if (!M()) return;
    for (const auto& [leaderboard, score] : M()->m_xSaveData._highScores)
        GameCenter::ReportScore(score, leaderboard);
}
std::int32_t SaveDataManager::GetMaxDistanceTravelled() {
    if (!M() || M()->m_xSaveData._highScores.empty()) {
        Log::Warning("No high scores so can't report for analytics!");
        return 0;
    }
    // Starting at 0 means the result is taken from scores above zero, or is 0 if there are none.
    std::int64_t best = 0;
    for (const auto& [leaderboard, score] : M()->m_xSaveData._highScores) best = std::max(best, score);
    return static_cast<std::int32_t>(best);
}
std::int32_t SaveDataManager::GetMinDistanceTravelled() {
    if (!M() || M()->m_xSaveData._highScores.empty()) {
        Log::Warning("No high scores so can't report for analytics!");
        return 0;
    }
    // Starts at the largest value so that the first score replaces it; the check for an empty map
    // above keeps this starting value from being returned.
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (const auto& [leaderboard, score] : M()->m_xSaveData._highScores) least = std::min(least, score);
    return static_cast<std::int32_t>(least);
}

// ---- adverts: these write at once, so the bookkeeping survives the app being suspended ----------

void SaveDataManager::OnAdShown(const std::string& placement) {
    if (SaveDataManager* m = M()) {
        // Each placement keeps only its latest time.
        m->m_xSaveData.LastTimeAdShown[placement] = NowSeconds();
        m->Save();
    }
}
DateTime SaveDataManager::GetLastAdTime(const std::string& placement) {
    if (!M()) return DateTime::MinValue();
    const auto& shown = M()->m_xSaveData.LastTimeAdShown;
    auto it = shown.find(placement);
    // A placement with no recorded advert gives second 0, the start of the calendar, so it reads
    // as shown very long ago.
    return DateTime::FromSeconds(it == shown.end() ? 0 : it->second);
}
void SaveDataManager::OnAutoAdShown() {
    if (SaveDataManager* m = M()) {
        // The games count and the time restart together in one save. The times per placement are
        // separate and are not touched here.
        m->m_xSaveData.NumGamesSinceAutoAd = 0;
        m->m_xSaveData.TimestampOfLastAutoAd = NowSeconds();
        m->Save();
    }
}
int SaveDataManager::NumGamesSinceAutoAd() {
    return M() ? M()->m_xSaveData.NumGamesSinceAutoAd : 0;
}
DateTime SaveDataManager::LastAutoAdTime() {
    return DateTime::FromSeconds(M() ? M()->m_xSaveData.TimestampOfLastAutoAd : 0);
}

// ---- rate-app bookkeeping ----------------------------------------------------------------------

void SaveDataManager::OnDidRateApp() {
    if (SaveDataManager* m = M()) {
        m->m_xSaveData._didRateApp = true;
        RequestSave();
    }
}
void SaveDataManager::OnDidShowRateApp() {
    if (SaveDataManager* m = M()) {
        // Local time, unlike the UTC advert times, so compare it with a local clock.
        m->m_xSaveData._lastRateAppRequest = DateTime::LocalNow();
        RequestSave();
    }
}
void SaveDataManager::OnRateAppLater() {
    if (SaveDataManager* m = M()) {
        // Stores a moment three days ahead, so a wait counted from the last request ends three
        // days later than after OnDidShowRateApp. Asked on Monday at noon, it records Thursday at
        // noon.
        m->m_xSaveData._lastRateAppRequest = DateTime::LocalNow().AddDays(3);
        RequestSave();
    }
}
bool SaveDataManager::GetDidRateApp() {
    return M() && M()->m_xSaveData._didRateApp;
}
DateTime SaveDataManager::GetLastRateAppRequest() {
    return M() ? M()->m_xSaveData._lastRateAppRequest : DateTime::MinValue();
}

}  // namespace brisal
