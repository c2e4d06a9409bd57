#pragma once
// Analytics reports: one static operation per thing the game reports. Each writes "Event: " and a
// short text to the log; the analytics service stand-in receives nothing yet (the services module
// connects it). Only the reports the game makes so far are here.

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "goals/ChallengesManager.h"
#include "services/AdvertisingManager.h"

namespace brisal {

// One report as the analytics service receives it: a name and named values.
struct AnalyticsEvent {
    using Value = std::variant<std::string, int, float, bool>;
    std::string name;
    std::vector<std::pair<std::string, Value>> values;

    const Value* Find(const std::string& key) const;
};

class Analytics {
public:
    using Sink = std::function<void(const AnalyticsEvent&)>;
    // Where built reports go (the service, or a test's list); none drops them after the log line.
    // Forgotten when the engine is torn down.
    static void SetSink(Sink sink);

    static void OnEnteredScreen(const std::string& screenName, const std::string& from,
                                const std::string& reason);
    static void OnGameStart(const std::string& level, int rank,
                            const std::vector<ChallengesManager::ChallengeStatus>& challenges);
    static void OnReceivedCoins(int quantity, const std::string& reason);
    // Coins picked up during a run, with who released them.
    static void OnCollectedCoins(int quantity, const std::string& origin);
    static void OnSpentCoins(int quantity, const std::string& purchase);
    static void OnShipMaxUpgrade(const std::string& ship);
    // Front-end purchases: one that was made, one refused for want of coins, a ship unlocked.
    static void OnPurchase(const std::string& item, int price);
    static void OnPurchaseNotEnoughCoins(const std::string& item);
    static void OnPurchaseShip(const std::string& ship);
    static void OnRankUp(int rank);
    static void OnAnimalRescued(const std::string& animal);

    // The end of a run: continues, the game over and the time spent on each post-game page.
    static void OnCoinsContinue(const std::string& level, int count);
    static void OnAdContinue(const std::string& level, int count, bool canAfford);
    static void OnGameOver(const std::string& level, int coins, float distance, int deathCount);
    static void OnReadGameOverScreen(const std::string& gameOverScreen, float timeSpentReading);

    // Rewarded videos.
    static void OnAdvertOffered(Placement placement, bool rewarded);
    static void OnAdvertWatched(Placement placement, bool rewarded);
    static void OnAdvertSkipped(Placement placement, bool rewarded);
    static void OnAdvertReward(Placement placement, const std::string& reward, int quantity);
};

}  // namespace brisal
