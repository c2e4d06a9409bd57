#pragma once
// Analytics reports: one static operation per thing the game reports. Each writes "Event: " and a
// short text to the log, builds its named values in a fixed order and hands the event to the
// analytics service (AnalyticsService: the local event store, the uploader, or none). Reporting
// never changes what the game does: a refused event is logged once per name and forgotten.
//
// Standard events carry the service's wire names ("screen_visit", "game_start", "game_over",
// "level_fail", "ad_offer", "ad_start", "ad_complete", "ad_skip", "post_ad_action").

#include <functional>
#include <memory>
#include <set>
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

// Where events go. Report answers whether the service took the event.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual bool Report(const AnalyticsEvent& event) = 0;
};

class Analytics {
public:
    struct LevelStartData {
        std::string _level;
        std::string _ship;
        std::string _bombType, _missileType, _gunType;
        int _ammo = 0, _missles = 0, _bombs = 0;
        int _fireFormation = 0;  // FireFormation::FIRE_FORMATION, kept but not sent
        bool _coinMultiplier = false, _coinMagnet = false, _backfire = false;
    };
    struct DeathData {
        std::string _level;
        float _timeSinceLastDeath = 0;
        float _distanceSinceLastDeath = 0;
        std::string _deathCause;
        int _ammo = 0, _misslesUsed = 0, _bombsUsed = 0, _slomoUsed = 0;
    };

    using Sink = std::function<void(const AnalyticsEvent&)>;
    // A test's list of what was reported, besides the service. Forgotten at engine teardown.
    static void SetSink(Sink sink);
    // The service events go to; none drops them after the log line. Forgotten at engine teardown.
    static void SetService(std::shared_ptr<AnalyticsService> service);
    // Events reported this session (taken by the service or not).
    static int EventsReported();

    // Screens.
    static void OnEnteredScreen(const std::string& screenName, const std::string& from,
                                const std::string& reason);
    static void SendScreenAnalyticsOnce(const std::string& eventID, const std::function<void()>& send);

    // Runs.
    static void OnGameStart(const std::string& level, int rank,
                            const std::vector<ChallengesManager::ChallengeStatus>& challenges);
    static void OnLevelStart(const LevelStartData& data);
    static void OnLevelRestart(const std::string& level);
    static void OnDeath(const DeathData& data);
    static void OnCoinsContinue(const std::string& level, int count);
    static void OnAdContinue(const std::string& level, int count, bool canAfford);
    static void OnGameOver(const std::string& level, int coins, float distance, int deathCount);
    static void OnReadGameOverScreen(const std::string& gameOverScreen, float timeSpentReading);
    static void OnReadChallenges(float timeSpentReading);

    // Coins and purchases.
    static void OnCollectedCoins(int quantity, const std::string& origin);
    static void OnReceivedCoins(int quantity, const std::string& reason);
    static void OnSpentCoins(int quantity, const std::string& purchase);
    static void OnPurchase(const std::string& purchase, int cost);
    static void OnPurchaseNotEnoughCoins(const std::string& purchase);
    static void OnPurchaseShip(const std::string& ship);
    static void OnShipMaxUpgrade(const std::string& ship);
    static void OnLevelPurchased(const std::string& level, float rescuedAvailableAnimalPercentage,
                                 int maxLevelDistanceTravelled, int minLevelDistanceTravelled, int numGames);
    static void OnDailyRewardClaimed(int day);

    // Rewarded videos.
    static void OnAdvertOffered(Placement placement, bool rewarded);
    static void OnAdvertStarted(Placement placement, bool rewarded, const std::string& from);
    static void OnAdvertWatched(Placement placement, bool rewarded);
    static void OnAdvertSkipped(Placement placement, bool rewarded);
    static void OnAdvertReward(Placement placement, const std::string& reward, int quantity);

    // Tutorial, goals and animals.
    static void OnTutorialStart();
    static void OnTutorialComplete();
    static void OnTutorialSkipped();
    static void OnTutorialSectionStart(const std::string& sectionID);
    static void OnTutorialSectionComplete(const std::string& sectionID);
    static void OnTutorialStageComplete(const std::string& sectionID, int stage);
    static void OnTutorialStageFailed(const std::string& sectionID, int stage);
    static void OnChallengeComplete(const std::string& challenge);
    static void OnRankUp(int rank);
    static void OnAnimalRescued(const std::string& animal);
};

}  // namespace brisal
