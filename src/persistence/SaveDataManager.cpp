#include "persistence/SaveDataManager.h"

#include <algorithm>
#include <limits>

#include "core/SingleInstance.h"
#include "data/GameDataManager.h"
#include "goals/GameCenter.h"
#include "persistence/PartialJson.h"
#include "persistence/StoredSaveDataRepair.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "services/Analytics.h"

namespace brisal {
namespace {

SaveDataManager* M() {
    return SaveDataManager::Get();
}

std::int64_t NowSeconds() {
    return DateTime::UtcNow().Seconds();
}

// The record's text as the preference store holds it, read before the record store sees it: when
// the text no longer parses, the record store sets it aside and offers the backup (or nothing), and
// what it still says is read from here.
std::optional<std::string> StoredText() {
    const std::string key = ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey);
    if (!Prefs().HasKey(key)) return std::nullopt;
    return Prefs().FindString(key);
}

// Stored fields win; objects merge member by member, so what a damaged record lost comes from the
// older one.
void Overlay(nlohmann::json& base, const nlohmann::json& newer) {
    if (!base.is_object() || !newer.is_object()) {
        base = newer;
        return;
    }
    for (auto it = newer.begin(); it != newer.end(); ++it) Overlay(base[it.key()], it.value());
}

}  // namespace

// ---- life and storage --------------------------------------------------------------------------

SaveDataManager* SaveDataManager::Get() {
    return SingleInstance<SaveDataManager>::Get();
}

void SaveDataManager::OnCreate() {
    if (!SingleInstance<SaveDataManager>::Claim(*this)) return;
    Load();
}

void SaveDataManager::OnLateUpdate() {
    if (m_bSaveRequested) Save();
}

void SaveDataManager::RequestSave() {
    if (SaveDataManager* m = M()) m->m_bSaveRequested = true;
}

void SaveDataManager::Load() {
    Log::Info("SaveDataManager::Load");
    const std::optional<std::string> text = StoredText();
    std::optional<nlohmann::json> stored = Records().Read(kRecordKey, StoreTarget::Preferences);
    bool damaged = false;
    if (text && !nlohmann::json::accept(*text)) {
        // A write torn part-way still holds the balance and the ships written before the tear.
        const nlohmann::json readable = ReadableBeginning(*text);
        if (readable.is_object() && !readable.empty()) {
            Log::Error(
                "SaveData: the stored record is cut short or damaged; {} of its fields could still be read{}",
                readable.size(), stored ? ", the rest come from its backup" : "");
            nlohmann::json merged = stored && stored->is_object() ? *stored : nlohmann::json::object();
            Overlay(merged, readable);
            stored = std::move(merged);
            damaged = true;
        }
    }
    if (stored && !stored->is_object()) {
        Log::Error("SaveData: the stored record is {}, not an object; starting from defaults",
                   JsonTypeName(*stored));
        KeepDamagedCopy(*stored);
        stored.reset();
    }
    if (!stored) {
        ResetToDefaults();
        return;
    }
    const nlohmann::json asStored = *stored;
    bool mended = MendStoredSaveData(*stored);
    if (std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList())
        mended = MendShipStocks(*stored, *catalogue) || mended;
    ReadContext ctx("SaveData (saved game)");
    ReadRecord(*stored, m_xSaveData, ctx);
    if ((mended || ctx.errorCount() > 0) && !damaged) KeepDamagedCopy(asStored);
    damaged = damaged || mended || ctx.errorCount() > 0;
    damaged = m_xSaveData.RepairAfterLoad() || damaged;
    ValidateAgainstCatalogue();
    // The mended record replaces the damaged one at the next frame's save.
    if (damaged) RequestSave();
}

void SaveDataManager::KeepDamagedCopy(const nlohmann::json& record) {
    if (Records().Write(kDamagedCopyKey, record, StoreTarget::File))
        Log::Warning("SaveData: the record as it was stored is kept in the record \"{}\"", kDamagedCopyKey);
}

void SaveDataManager::ValidateAgainstCatalogue() {
    std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList();
    if (catalogue && catalogue->m_xShipData.empty()) {
        // Broken content must not cost the player every ship they own.
        Log::Error(
            "SaveData: the ship catalogue lists no ship; the stored ship entries are kept as they are");
        catalogue.reset();
    }
    bool changed = catalogue && m_xSaveData.ValidateShipData(*catalogue);
    Log::Info("Loaded Active Ship ID: {}", m_xSaveData.m_selectedShipID);
    if (!catalogue) return;
    // A stored active id the catalogue no longer lists would leave every later lookup without a ship.
    if (!catalogue->GetShipDataFromID(m_xSaveData.m_selectedShipID)) {
        Log::Error("Can't get ship from id: {} {}", m_xSaveData.m_selectedShipID,
                   catalogue->m_xShipData.size());
        changed = m_xSaveData.RepairActiveShip(*catalogue) || changed;
    }
    changed = m_xSaveData.EnsureAShipIsUnlocked(*catalogue) || changed;
    if (changed) RequestSave();
}

void SaveDataManager::ResetToDefaults() {
    Log::Info("SaveDataManager::ResetToDefaults");
    std::shared_ptr<const ShipDataList> catalogue = GameDataManager::GetShipDataList();
    m_xSaveData.ResetToDefaults(catalogue.get());
    Save();
}

void SaveDataManager::Save() {
    Log::Info("SaveDataManager::Save");
    m_xSaveData.PrepareForSave();
    Records().Write(kRecordKey, WriteRecord(m_xSaveData), StoreTarget::Preferences);
    Records().Commit();
    m_bSaveRequested = false;
}

void SaveDataManager::OnGameOver() {
    if (SaveDataManager* m = M()) {
        ++m->m_xSaveData.NumGamesSinceAutoAd;
        m->Save();
    }
}

void SaveDataManager::EraseAllSavedData() {
    Log::Info("SaveDataManager: erasing all saved data");
    Records().RemoveAll();
    Prefs().DeleteAll();
    if (SaveDataManager* m = M()) m->ResetToDefaults();
    // Holders that went away are dropped; a reset may not register another while this runs.
    std::erase_if(eraseResets_, [](const auto& entry) { return !entry.first; });
    const auto resets = eraseResets_;
    for (const auto& [holder, reset] : resets)
        if (holder) reset();
}

void SaveDataManager::ResetOnErase(Component& holder, std::function<void()> reset) {
    std::erase_if(eraseResets_, [](const auto& entry) { return !entry.first; });
    eraseResets_.emplace_back(Ref<Component>(&holder), std::move(reset));
}

// ---- coins -------------------------------------------------------------------------------------

int SaveDataManager::GetCoins() {
    return M() ? M()->m_xSaveData.m_iCoins : 0;
}

void SaveDataManager::AddCoins(int i_iValue, const std::string& reason) {
    SaveDataManager* m = M();
    if (i_iValue <= 0 || !m) return;
    const std::int64_t sum = std::int64_t(m->m_xSaveData.m_iCoins) + i_iValue;
    m->m_xSaveData.m_iCoins =
        static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    Analytics::OnReceivedCoins(i_iValue, reason);
    RequestSave();
}

bool SaveDataManager::RemoveCoins(int i_iCost, const std::string& purchase) {
    SaveDataManager* m = M();
    if (i_iCost < 0 || !m || m->m_xSaveData.m_iCoins < i_iCost) return false;
    m->m_xSaveData.m_iCoins -= i_iCost;
    Analytics::OnSpentCoins(i_iCost, purchase);
    return true;
}

void SaveDataManager::SetInitialCoins(int i_iValue) {
    if (SaveDataManager* m = M()) m->m_xSaveData.m_iCoins = i_iValue;
}

// ---- ships -------------------------------------------------------------------------------------

ShipSaveData* SaveDataManager::GetShipSaveData(const ShipData2* i_xData) {
    if (!i_xData) {
        Log::Error("i_xData is null!");
        return nullptr;
    }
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
    return M()->m_xSaveData.m_selectedShipID;
}

void SaveDataManager::SetActiveShipID(const std::string& id) {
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
        ship = catalogue->GetShipDataFromID(save.m_selectedShipID);
    }
    return ShipDataWrapper(catalogue, ship, GetShipSaveData(ship));
}

// ---- rewarded-advert boost ---------------------------------------------------------------------

void SaveDataManager::SetVideoAdBoost(Pickup::PICKUPS i_eBoost) {
    if (SaveDataManager* m = M()) m->m_eVideoAdBoost = i_eBoost;
}
bool SaveDataManager::HasVideoAdBoost() {
    return M() && M()->m_eVideoAdBoost != Pickup::Invalid;
}
Pickup::PICKUPS SaveDataManager::GetAndConsumeVideoAdBoost() {
    SaveDataManager* m = M();
    if (!m) return Pickup::Invalid;
    return std::exchange(m->m_eVideoAdBoost, Pickup::Invalid);
}

// ---- tutorial, level and counters --------------------------------------------------------------

void SaveDataManager::SetLastTutorialID(const std::string& id) {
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
    return M() ? ++M()->m_xSaveData._numGamesPlayed : 0;
}
int SaveDataManager::GetNumGamesPlayed() {
    return M() ? M()->m_xSaveData._numGamesPlayed : 0;
}

// ---- audio -------------------------------------------------------------------------------------

bool SaveDataManager::IsMusicEnabled() {
    return M() && M()->m_xSaveData.m_bMusicEnabled;
}
bool SaveDataManager::IsSFXEnabled() {
    return M() && M()->m_xSaveData.m_bSFXEnabled;
}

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
    if (!m || !callback) return 0;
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
    for (const auto& [id, callback] : listeners) callback();
}

// ---- animals -----------------------------------------------------------------------------------

void SaveDataManager::OnAnimalRescued(const std::string& animalID) {
    SaveDataManager* m = M();
    if (!m) return;
    std::set<std::string>& rescued = m->m_xSaveData._animalsRescued;
    if (rescued.count(animalID)) Analytics::OnAnimalRescued(animalID);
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
    auto [it, added] = m->m_xSaveData._highScores.try_emplace(leaderboard, score);
    if (!added && score >= it->second) it->second = score;
}
std::int64_t SaveDataManager::GetHighscore(const std::string& leaderboard) {
    if (!M()) return 0;
    const auto& scores = M()->m_xSaveData._highScores;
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
    std::int64_t best = 0;
    for (const auto& [leaderboard, score] : M()->m_xSaveData._highScores) best = std::max(best, score);
    return static_cast<std::int32_t>(best);
}
std::int32_t SaveDataManager::GetMinDistanceTravelled() {
    if (!M() || M()->m_xSaveData._highScores.empty()) {
        Log::Warning("No high scores so can't report for analytics!");
        return 0;
    }
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (const auto& [leaderboard, score] : M()->m_xSaveData._highScores) least = std::min(least, score);
    return static_cast<std::int32_t>(least);
}

// ---- adverts: these write at once, so the bookkeeping survives the app being suspended ----------

void SaveDataManager::OnAdShown(const std::string& placement) {
    if (SaveDataManager* m = M()) {
        m->m_xSaveData.LastTimeAdShown[placement] = NowSeconds();
        m->Save();
    }
}
DateTime SaveDataManager::GetLastAdTime(const std::string& placement) {
    if (!M()) return DateTime::MinValue();
    const auto& shown = M()->m_xSaveData.LastTimeAdShown;
    auto it = shown.find(placement);
    return DateTime::FromSeconds(it == shown.end() ? 0 : it->second);
}
void SaveDataManager::OnAutoAdShown() {
    if (SaveDataManager* m = M()) {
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
        m->m_xSaveData._lastRateAppRequest = DateTime::LocalNow();
        RequestSave();
    }
}
void SaveDataManager::OnRateAppLater() {
    if (SaveDataManager* m = M()) {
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
