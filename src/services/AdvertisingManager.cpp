/*
 * Decides whether a rewarded video may be offered, starts it and deals with its answer. OnCreate
 * reads the placement records and takes the default service, so that service must be set before
 * the manager is created, while the ledger is looked up at each use. ShowPromptedAd stores the
 * caller's callback and numbers the show; Answer accepts only a matching number, credits a
 * finished video and then runs the callback. OnUpdate stands in for a service that stays silent.
 */
#include "services/AdvertisingManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "shared/EngineStatics.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

constexpr const char* kDataPath = "GameData/AdvertisingManagerData";

// Held outside the manager, so start-up code can fill it before a manager exists. Each setter
// registers a reset that replaces the whole struct, so both the service and the ledger have to be
// set again after a teardown.
struct AdStatics {
    std::shared_ptr<VideoAdService> defaultService;
    AdLedger ledger;
};
AdStatics& Statics() {
    static AdStatics s;
    return s;
}

// The asset's field for each placement (the coins offer is stored as "AdForCoins").
const std::pair<Placement, const char*> kFields[] = {
    {Placement::PromptPreGameReward, "PromptPreGameReward"},
    {Placement::PromptDeathContinue, "PromptDeathContinue"},
    {Placement::PromptGameOverDoubleCoins, "PromptGameOverDoubleCoins"},
    {Placement::OnDeath, "OnDeath"},
    {Placement::OnGameOverReturnToHangar, "OnGameOverReturnToHangar"},
    {Placement::PromptAdForCoins, "AdForCoins"},
};

// One placement record; a field of the wrong kind is logged with its place and left at its
// default; a record with no usable id is left out (the placement is then missing).
bool ReadPlacement(const nlohmann::json& j, const std::string& where, AdPlacement& out) {
    if (!j.is_object() || !j.contains("placementId") || !j["placementId"].is_string() ||
        j["placementId"].get<std::string>().empty()) {
        Log::Error("{}: {}: needs an object with a non-empty \"placementId\"", kDataPath, where);
        return false;
    }
    out.placementId = j["placementId"].get<std::string>();
    const nlohmann::json* data = j.contains("data") ? &j["data"] : nullptr;
    // Without a data object the record still counts, with its defaults: enabled, no wait and 0
    // coins.
    if (!data || !data->is_object()) return true;
    // Tests the JSON value before converting it, since get throws on a wrong type. The target type
    // comes from the field itself, and on a refusal the value logged is the default still in
    // place.
    auto field = [&](const char* name, auto& value, auto ok) {
        if (!data->contains(name)) return;
        const nlohmann::json& v = (*data)[name];
        if (!ok(v)) {
            Log::Error("{}: {}.data.{}: wrong type or out of range; using {}", kDataPath, where, name, value);
            return;
        }
        value = v.get<std::decay_t<decltype(value)>>();
    };
    field("enabled", out.data.enabled, [](const nlohmann::json& v) { return v.is_boolean(); });
    field("minSecondsSinceLastShown", out.data.minSecondsSinceLastShown,
          [](const nlohmann::json& v) { return v.is_number_integer() && v.get<std::int64_t>() >= 0; });
    if (data->contains("reward") && (*data)["reward"].is_object() && (*data)["reward"].contains("numCoins")) {
        const nlohmann::json& coins = (*data)["reward"]["numCoins"];
        // Checked as 64-bit first, so a number too large for int is refused instead of being cut
        // down by get<int>: 1000000 passes, 1000001 is logged and leaves 0.
        if (coins.is_number_integer() && coins.get<std::int64_t>() >= 0 &&
            coins.get<std::int64_t>() <= 1000000)
            out.data.reward.numCoins = coins.get<int>();
        else
            Log::Error("{}: {}.data.reward.numCoins: needs a whole number 0 to 1000000; using 0", kDataPath,
                       where);
    }
    return true;
}

}  // namespace

const char* PlacementName(Placement placement) {
    switch (placement) {
        case Placement::PromptPreGameReward:
            return "PromptPreGameReward";
        case Placement::PromptDeathContinue:
            return "PromptDeathContinue";
        case Placement::PromptGameOverDoubleCoins:
            return "PromptGameOverDoubleCoins";
        case Placement::OnGameOverReturnToHangar:
            return "OnGameOverReturnToHangar";
        case Placement::OnDeath:
            return "OnDeath";
        case Placement::PromptAdForCoins:
            return "PromptAdForCoins";
    }
    return "Unknown";
}

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Unknown";
}

AdvertisingManager* AdvertisingManager::Get() {
    return SingleInstance<AdvertisingManager>::Get();
}

void AdvertisingManager::Initialise() {
    if (FindObject("AdvertisingManager")) return;
    Object* host = Engine::Get().CreateObject("AdvertisingManager");
    DontDestroyOnLoad(host);
    host->AddComponent<AdvertisingManager>();
}

void AdvertisingManager::SetDefaultService(std::shared_ptr<VideoAdService> service) {
    Statics().defaultService = std::move(service);
    EngineStatics::ResetAtTeardown(&Statics(), [] { Statics() = AdStatics{}; });
}

void AdvertisingManager::SetLedger(AdLedger ledger) {
    Statics().ledger = std::move(ledger);
    EngineStatics::ResetAtTeardown(&Statics(), [] { Statics() = AdStatics{}; });
}

const char* AdvertisingManager::NetworkName() {
    return "brisal_local";
}

void AdvertisingManager::OnCreate() {
    SingleInstance<AdvertisingManager>::Claim(*this);
    // A service given earlier wins over the default. A later SetDefaultService does not reach this
    // manager; SetVideoService does.
    if (!service_) service_ = Statics().defaultService;
    Resources& resources = Engine::Get().resources();
    std::shared_ptr<const nlohmann::json> data =
        resources.Exists(kDataPath) ? resources.LoadJson(kDataPath) : nullptr;
    if (!data || !data->is_object()) {
        Log::Error("AdvertisingManager: {} is missing or not an object; no video will be offered", kDataPath);
        return;
    }
    for (const auto& [placement, field] : kFields) {
        // A fresh record for each field keeps one placement's values out of the next. An absent
        // field is not logged here; the prompted calls log it when they find no record.
        AdPlacement record;
        if (data->contains(field) && ReadPlacement((*data)[field], field, record))
            _placements[placement] = record;
    }
}

const AdPlacement* AdvertisingManager::Find(Placement placement) const {
    auto it = _placements.find(placement);
    return it == _placements.end() ? nullptr : &it->second;
}

bool AdvertisingManager::CanShow(const AdPlacement& placement, Placement p) const {
    const AdLedger& ledger = Statics().ledger;
    // A non-empty callback means a video is on screen. The service is asked last, so it is never
    // asked about a disabled placement or during a video.
    if (!service_ || current_ || !placement.data.enabled) return false;
    if (ledger.tutorialsCompleted && !ledger.tutorialsCompleted()) return false;
    return service_->IsReady(p);
}

bool AdvertisingManager::CanShowPromptedAd(Placement placement) {
    const AdvertisingManager* m = Get();
    if (!m) return false;
    const AdPlacement* record = m->Find(placement);
    if (!record) {
        Log::Error("Missing placement id!");
        return false;
    }
    const AdLedger& ledger = Statics().ledger;
    // The wait applies only when it is above 0 and the ledger can supply both times. With a wait
    // of 300 and a last video at 1000, the offer is refused at 1200 and goes on to CanShow at
    // 1300.
    if (record->data.minSecondsSinceLastShown > 0 && ledger.lastShownSeconds && ledger.nowSeconds) {
        const std::int64_t elapsed = ledger.nowSeconds() - ledger.lastShownSeconds(record->placementId);
        if (elapsed < record->data.minSecondsSinceLastShown) return false;
    }
    return m->CanShow(*record, placement);
}

bool AdvertisingManager::ShowPromptedAd(Placement placement, AdResultCallback done) {
    AdvertisingManager* m = Get();
    if (!m) return false;
    const AdPlacement* record = m->Find(placement);
    if (!record) {
        Log::Error("Missing placement id!");
        return false;
    }
    if (!m->CanShow(*record, placement)) return false;
    // The callback doubles as the on-screen mark, so done has to be callable. It is stored with
    // the placement and the count before Show, so that an answer arriving inside that call would
    // still match.
    m->current_ = std::move(done);
    m->currentPlacement_ = placement;
    m->waited_ = 0;
    const std::uint64_t show = ++m->showCount_;
    Ref<AdvertisingManager> self(m);
    Log::Info("AdvertisingManager: showing {}", record->placementId);
    // The lambda keeps the number of its own show, so Answer can tell a late reply from the reply
    // to a newer video. The Ref is checked because the manager may be gone by then.
    m->service_->Show(placement, [self, show](ShowResult result) {
        if (AdvertisingManager* manager = self.Get()) manager->Answer(show, result);
    });
    return true;
}

// The callback is taken out before it runs, so a caller that starts another video from it keeps
// that video's callback. A reward is credited once: the first answer of a show clears it.
void AdvertisingManager::Answer(std::uint64_t show, ShowResult result) {
    // A repeated answer to the same show carries the right number but finds no callback, so it
    // cannot credit the coins twice.
    if (show != showCount_ || !current_) {
        Log::Info("AdvertisingManager: a late answer ({}) for a video already given up is ignored",
                  ShowResultName(result));
        return;
    }
    AdResultCallback waiting = std::move(current_);
    // A moved-from std::function need not be empty, and current_ must be empty for CanShow to
    // allow another video.
    current_ = nullptr;
    const AdPlacement* record = Find(currentPlacement_);
    Log::Info("AdvertisingManager: {} answered {}", record ? record->placementId : "?",
              ShowResultName(result));
    if (result == ShowResult::Finished && record && Statics().ledger.recordFinished)
        Statics().ledger.recordFinished(record->placementId, record->data.reward.numCoins);
    if (waiting) waiting(result);
}

void AdvertisingManager::OnUpdate() {
    if (!current_) return;
    // Unscaled time keeps the limit running when game time is slowed or stopped.
    waited_ += Time::unscaledDeltaTime();
    if (waited_ < kAnswerTimeoutSeconds) return;
    Log::Warning("AdvertisingManager: the video service gave no answer in {:.0f} s; counted as failed",
                 kAnswerTimeoutSeconds);
    Answer(showCount_, ShowResult::Failed);
    ++showCount_;  // whatever the service says later belongs to no one
}

bool AdvertisingManager::ShowAutoAd(Placement placement, AdResultCallback) {
    if (const AdvertisingManager* m = Get(); m && !m->Find(placement)) Log::Error("Missing placement id!");
    return false;
}

std::string AdvertisingManager::PlacementIDFromPlacementType(Placement placement) {
    const AdvertisingManager* m = Get();
    const AdPlacement* record = m ? m->Find(placement) : nullptr;
    // The name stands in for an absent record or manager, so the reports still carry a non-empty
    // id.
    return record ? record->placementId : std::string(PlacementName(placement));
}

int AdvertisingManager::RewardCoins(Placement placement) {
    const AdvertisingManager* m = Get();
    const AdPlacement* record = m ? m->Find(placement) : nullptr;
    return record ? record->data.reward.numCoins : 0;
}

}  // namespace brisal
