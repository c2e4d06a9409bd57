#include "services/Analytics.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

Analytics::Sink& CurrentSink() {
    static Analytics::Sink sink;
    return sink;
}

void Event(std::string_view text) {
    Log::Info("Event: {}", text);
}

void Send(AnalyticsEvent event) {
    if (const Analytics::Sink& sink = CurrentSink()) sink(event);
}

// The advert reports carry the placement and the rewarded flag before anything of their own.
AnalyticsEvent AdvertEvent(const char* name, Placement placement, bool rewarded) {
    return {name, {{"placement", std::string(PlacementName(placement))}, {"rewarded", rewarded}}};
}

}  // namespace

const AnalyticsEvent::Value* AnalyticsEvent::Find(const std::string& key) const {
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

void Analytics::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
    EngineStatics::ResetAtTeardown(&CurrentSink(), [] { CurrentSink() = nullptr; });
}

void Analytics::OnEnteredScreen(const std::string& screenName, const std::string& from,
                                const std::string& reason) {
    Event("OnEnteredScreen: " + screenName);
    Send({"OnEnteredScreen: " + screenName, {{"from_screen", from}, {"reason", reason}}});
}
void Analytics::OnGameStart(const std::string&, int, const std::vector<ChallengesManager::ChallengeStatus>&) {
    Event("GameStart");
}
void Analytics::OnReceivedCoins(int, const std::string&) {
    Event("OnReceivedCoins");
}
void Analytics::OnCollectedCoins(int, const std::string&) {
    Event("OnCollectedCoins");
}
void Analytics::OnSpentCoins(int, const std::string&) {
    Event("OnSpentCoins");
}
void Analytics::OnPurchase(const std::string& item, int price) {
    Event("OnPurchase: " + item);
    Send({"OnPurchase", {{"item", item}, {"price", price}}});
}
void Analytics::OnPurchaseNotEnoughCoins(const std::string& item) {
    Event("OnPurchaseNotEnoughCoins: " + item);
}
void Analytics::OnPurchaseShip(const std::string& ship) {
    Event("OnPurchaseShip: " + ship);
}
void Analytics::OnShipMaxUpgrade(const std::string& ship) {
    Event("OnShipMaxUpgrade: " + ship);
}
void Analytics::OnRankUp(int) {
    Event("OnRankUp");
}
void Analytics::OnAnimalRescued(const std::string& animal) {
    Event("OnAnimalRescued: " + animal);
}

void Analytics::OnCoinsContinue(const std::string& level, int count) {
    Event("OnCoinsContinue");
    Send({"OnContinue", {{"level", level}, {"count", count}}});
}

void Analytics::OnAdContinue(const std::string& level, int count, bool canAfford) {
    Event("OnAdContinue");
    Send({"OnContinue", {{"level", level}, {"canAfford", canAfford}, {"count", count}}});
}

void Analytics::OnGameOver(const std::string& level, int, float distance, int deathCount) {
    Event("OnGameOver");
    Send({"game_over", {{"level", level}, {"distance", distance}, {"deathCount", deathCount}}});
}

void Analytics::OnReadGameOverScreen(const std::string& gameOverScreen, float timeSpentReading) {
    Event(fmt::format("OnReadGameOverScreen: {}: {:.2f}", gameOverScreen, timeSpentReading));
    Send({"OnReadGameOverScreen: " + gameOverScreen, {{"duration", timeSpentReading}}});
}

void Analytics::OnAdvertOffered(Placement placement, bool rewarded) {
    Event("OnAdvertOffered");
    Send(AdvertEvent("ad_offer", placement, rewarded));
}

void Analytics::OnAdvertWatched(Placement placement, bool rewarded) {
    Event("OnAdvertWatched");
    Send(AdvertEvent("ad_complete", placement, rewarded));
}

void Analytics::OnAdvertSkipped(Placement placement, bool rewarded) {
    Event("OnAdvertSkipped");
    Send(AdvertEvent("ad_skip", placement, rewarded));
}

void Analytics::OnAdvertReward(Placement placement, const std::string& reward, int quantity) {
    Event("OnAdvertReward");
    AnalyticsEvent e = AdvertEvent("post_ad_action", placement, true);
    e.values.emplace_back("reward_type", reward);
    e.values.emplace_back("reward_quantity", quantity);
    Send(std::move(e));
}

}  // namespace brisal
