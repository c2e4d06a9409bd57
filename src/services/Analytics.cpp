/*
 * Turns each game report into a log line and an event with named values, then passes the event to
 * Send. Send mends values, counts the event, shows it to the sink and last offers it to the
 * service, so the sink sees what the service gets. The calls share one state, which holds the
 * sink, the service and the sets that hold back repeated logs and once-per-screen reports.
 * OnEnteredScreen empties the once-per-screen set, so it has to run before the new screen's own
 * SendScreenAnalyticsOnce calls.
 */
#include "services/Analytics.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

struct AnalyticsState {
    Analytics::Sink sink;
    std::shared_ptr<AnalyticsService> service;
    std::set<std::string> analyticsEventSent;  // once-per-screen ids since the last screen change
    std::set<std::string> refusalsLogged;      // event names whose refusal was logged
    std::set<std::string> badValuesLogged;     // "event/parameter" pairs logged as wrong
    int reported = 0;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// Resets the whole state, so the count and the logged-once sets go along with the sink and the
// service.
void ForgetAtTeardown() {
    EngineStatics::ResetAtTeardown(&State(), [] { State() = AnalyticsState{}; });
}

// Writes the log line only. Its text can differ from the name sent: OnDeath logs "OnDeath" but
// sends "level_fail".
void Event(std::string_view text) {
    Log::Info("Event: {}", text);
}

// A value the service could not carry (a number that is no number, an empty text) is logged once
// per event and parameter and replaced by its default.
void CheckValues(AnalyticsEvent& event) {
    for (auto& [key, value] : event.values) {
        const char* problem = nullptr;
        if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
            problem = "is not a finite number; sent as 0";
            *f = 0.f;
        } else if (auto* s = std::get_if<std::string>(&value); s && s->empty()) {
            problem = "is missing; sent as \"none\"";
            *s = "none";
        }
        // insert gives true only for a new pair, and it is reached only when there is a problem. A
        // second NaN "duration" of "OnReadChallenges" is still replaced, but not logged.
        if (problem && State().badValuesLogged.insert(event.name + "/" + key).second)
            Log::Warning("Analytics: \"{}\" of event \"{}\" {}", key, event.name, problem);
    }
}

// Takes its own copy because CheckValues changes the values in place.
void Send(AnalyticsEvent event) {
    AnalyticsState& state = State();
    CheckValues(event);
    // Stops at the largest int rather than overflowing, and counts events even with no service
    // set.
    if (state.reported < INT32_MAX) ++state.reported;
    if (state.sink) state.sink(event);
    if (!state.service) return;
    // The set is touched only after a refusal, since && skips the insert when Report returns true.
    // The event is not retried.
    if (!state.service->Report(event) && state.refusalsLogged.insert(event.name).second)
        Log::Warning("Analytics: the service refused \"{}\" (logged once per event name)", event.name);
}

// The advert events carry the placement, the network and the rewarded flag before their own.
AnalyticsEvent AdvertEvent(const char* name, Placement placement, bool rewarded) {
    // The network name is made a std::string by hand because a bare C string can turn into the
    // variant's bool with older standard libraries.
    return {name,
            {{"placement_id", AdvertisingManager::PlacementIDFromPlacementType(placement)},
             {"network", std::string(AdvertisingManager::NetworkName())},
             {"rewarded", rewarded}}};
}

}  // namespace

const AnalyticsEvent::Value* AnalyticsEvent::Find(const std::string& key) const {
    // A linear search that gives the first match, so a repeated key hides the later one. The
    // pointer is good only while values is unchanged.
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

void Analytics::SetSink(Sink sink) {
    State().sink = std::move(sink);
    ForgetAtTeardown();
}

void Analytics::SetService(std::shared_ptr<AnalyticsService> service) {
    State().service = std::move(service);
    ForgetAtTeardown();
}

int Analytics::EventsReported() {
    return State().reported;
}

void Analytics::OnEnteredScreen(const std::string& screenName, const std::string& from,
                                const std::string& reason) {
    State().analyticsEventSent.clear();
    Event("OnEnteredScreen: " + screenName);
    // One visit sends two events, so EventsReported rises by 2. The first has the screen in its
    // name, so its refusal is logged once per screen, while that of "screen_visit" is logged once
    // in all.
    Send({"OnEnteredScreen: " + screenName, {{"from_screen", from}, {"reason", reason}}});
    Send({"screen_visit", {{"screen_name", screenName}, {"from_screen", from}, {"reason", reason}}});
}

void Analytics::SendScreenAnalyticsOnce(const std::string& eventID, const std::function<void()>& send) {
    // The id is marked before send runs, so a nested call with the same id does nothing, and an
    // empty send still uses the id up.
    if (!State().analyticsEventSent.insert(eventID).second) return;
    ForgetAtTeardown();
    if (send) send();
}

void Analytics::OnGameStart(const std::string& level, int rank,
                            const std::vector<ChallengesManager::ChallengeStatus>& challenges) {
    Event("GameStart");
    AnalyticsEvent e{"game_start", {{"level", level}, {"rank", rank}}};
    // Each challenge adds a value named by its id after level and rank, so the number of values
    // varies with the list.
    for (const auto& c : challenges) e.values.emplace_back(c._challengeID, c._completionPercent);
    Send(std::move(e));
}

void Analytics::OnLevelStart(const LevelStartData& d) {
    Event("OnLevelStart");
    Send({"OnLevelStart",
          {{"level", d._level},
           {"ship", d._ship},
           {"bomb_type", d._bombType},
           {"missile_type", d._missileType},
           {"ammo", d._ammo},
           {"num_missiles", d._missles},
           {"num_bombs", d._bombs}}});
}

// A restart is its own event: sent as a start, it would count every retry as a new run.
void Analytics::OnLevelRestart(const std::string& level) {
    Event("OnLevelRestart");
    Send({"OnLevelRestart", {{"level", level}}});
}

// The two floats are the only values here that CheckValues may set to 0; an empty level or cause
// goes out as "none".
void Analytics::OnDeath(const DeathData& d) {
    Event("OnDeath");
    Send({"level_fail",
          {{"level", d._level},
           {"time_since_death", d._timeSinceLastDeath},
           {"dist_since_death", d._distanceSinceLastDeath},
           {"cause", d._deathCause},
           {"ammo", d._ammo},
           {"missles_used", d._misslesUsed},
           {"bombs_used", d._bombsUsed},
           {"slomo_used", d._slomoUsed}}});
}

void Analytics::OnCoinsContinue(const std::string& level, int count) {
    Event("OnCoinsContinue");
    Send({"OnContinue", {{"level", level}, {"count", count}}});
}

// Shares its event name with OnCoinsContinue; only this one carries canAfford, which tells the two
// apart.
void Analytics::OnAdContinue(const std::string& level, int count, bool canAfford) {
    Event("OnAdContinue");
    Send({"OnContinue", {{"level", level}, {"canAfford", canAfford}, {"count", count}}});
}

void Analytics::OnGameOver(const std::string& level, int, float distance, int deathCount) {
    Event("OnGameOver");
    Send({"game_over", {{"level", level}, {"distance", distance}, {"deathCount", deathCount}}});
}

void Analytics::OnReadGameOverScreen(const std::string& gameOverScreen, float timeSpentReading) {
    // The log rounds the time to two decimals, while the event keeps the full float: 3.456 is
    // logged as 3.46.
    Event(fmt::format("OnReadGameOverScreen: {}: {:.2f}", gameOverScreen, timeSpentReading));
    Send({"OnReadGameOverScreen: " + gameOverScreen, {{"duration", timeSpentReading}}});
}

void Analytics::OnReadChallenges(float timeSpentReading) {
    Event(fmt::format("OnReadChallenges: {:.2f}", timeSpentReading));
    Send({"OnReadChallenges", {{"duration", timeSpentReading}}});
}

void Analytics::OnCollectedCoins(int quantity, const std::string& origin) {
    Event("OnCollectedCoins");
    Send({"OnCollectedCoins", {{"origin", origin}, {"quantity", quantity}}});
}

void Analytics::OnReceivedCoins(int quantity, const std::string& reason) {
    Event("OnReceivedCoins");
    Send({"OnReceivedCoins", {{"reason", reason}, {"quantity", quantity}}});
}

void Analytics::OnSpentCoins(int quantity, const std::string& purchase) {
    Event("OnSpentCoins");
    Send({"OnSpentCoins", {{"purchase", purchase}, {"quantity", quantity}}});
}

void Analytics::OnPurchase(const std::string& purchase, int cost) {
    Event("OnPurchase: " + purchase);
    Send({"OnPurchase", {{"purchase", purchase}, {"cost", cost}}});
}

void Analytics::OnPurchaseNotEnoughCoins(const std::string& purchase) {
    Event("OnPurchaseNotEnoughCoins: " + purchase);
    Send({"OnPurchaseNotEnoughCoins", {{"purchase", purchase}}});
}

void Analytics::OnPurchaseShip(const std::string& ship) {
    Event("OnPurchaseShip: " + ship);
    Send({"OnPurchaseShip", {{"ship", ship}}});
}

void Analytics::OnShipMaxUpgrade(const std::string& ship) {
    Event("OnShipMaxUpgrade: " + ship);
    Send({"OnShipMaxUpgrade", {{"ship", ship}}});
}

// The three whole numbers are max, min, then games; swapped arguments would still compile and be
// reported under the wrong keys.
void Analytics::OnLevelPurchased(const std::string& level, float rescuedAvailableAnimalPercentage,
                                 int maxLevelDistanceTravelled, int minLevelDistanceTravelled, int numGames) {
    Event("OnLevelPurchased");
    Send({"OnLevelPurchased",
          {{"level", level},
           {"animal_rescue", rescuedAvailableAnimalPercentage},
           {"max_distance", maxLevelDistanceTravelled},
           {"min_distance", minLevelDistanceTravelled},
           {"num_games", numGames}}});
}

void Analytics::OnDailyRewardClaimed(int day) {
    Event("OnDailyRewardClaimed");
    Send({"OnDailyRewardClaimed", {{"day", day}}});
}

void Analytics::OnAdvertOffered(Placement placement, bool rewarded) {
    Event("OnAdvertOffered");
    Send(AdvertEvent("ad_offer", placement, rewarded));
}

void Analytics::OnAdvertStarted(Placement placement, bool rewarded, const std::string& from) {
    Event("OnAdvertStarted");
    AnalyticsEvent e = AdvertEvent("ad_start", placement, rewarded);
    // Appended after the shared values, so their order stays the same in each advert event.
    e.values.emplace_back("from", from);
    Send(std::move(e));
}

void Analytics::OnAdvertWatched(Placement placement, bool rewarded) {
    Event("OnAdvertWatched");
    Send(AdvertEvent("ad_complete", placement, rewarded));
}

void Analytics::OnAdvertSkipped(Placement placement, bool rewarded) {
    Event("OnAdvertSkipped");
    Send(AdvertEvent("ad_skip", placement, rewarded));
}

// Reports a reward and credits nothing; rewarded is fixed to true. The coins of a finished video
// are credited in AdvertisingManager::Answer through the ledger.
void Analytics::OnAdvertReward(Placement placement, const std::string& reward, int quantity) {
    Event("OnAdvertReward");
    AnalyticsEvent e = AdvertEvent("post_ad_action", placement, true);
    e.values.emplace_back("reward_type", reward);
    e.values.emplace_back("reward_quantity", quantity);
    Send(std::move(e));
}

void Analytics::OnTutorialStart() {
    Event("OnTutorialStart");
    Send({"OnTutorialStart", {}});
}

void Analytics::OnTutorialComplete() {
    Event("OnTutorialComplete");
    Send({"OnTutorialComplete", {}});
}

void Analytics::OnTutorialSkipped() {
    Event("OnTutorialSkipped");
    Send({"OnTutorialSkipped", {}});
}

void Analytics::OnTutorialSectionStart(const std::string& sectionID) {
    Event("OnTutorialSectionStart");
    Send({"OnTutorialSectionStart", {{"section", sectionID}}});
}

void Analytics::OnTutorialSectionComplete(const std::string& sectionID) {
    Event("OnTutorialSectionComplete");
    Send({"OnTutorialSectionComplete", {{"section", sectionID}}});
}

void Analytics::OnTutorialStageComplete(const std::string& sectionID, int stage) {
    Event("OnTutorialStageComplete");
    Send({"OnTutorialStageComplete", {{"section", sectionID}, {"stage", stage}}});
}

// Carries the same section and stage values as OnTutorialStageComplete, so the event name alone
// gives the outcome.
void Analytics::OnTutorialStageFailed(const std::string& sectionID, int stage) {
    Event("OnTutorialStageFailed");
    Send({"OnTutorialStageFailed", {{"section", sectionID}, {"stage", stage}}});
}

// The id is a value and not part of the event name, so a refusal is logged once for all
// challenges; an empty id is sent as "none".
void Analytics::OnChallengeComplete(const std::string& challenge) {
    Event("OnChallengeComplete: " + challenge);
    Send({"OnChallengeComplete", {{"id", challenge}}});
}

void Analytics::OnRankUp(int rank) {
    Event("OnRankUp");
    Send({"OnRankUp", {{"rank", rank}}});
}

void Analytics::OnAnimalRescued(const std::string& animal) {
    Event("OnAnimalRescued: " + animal);
    Send({"OnAnimalRescued", {{"id", animal}}});
}

}  // namespace brisal
