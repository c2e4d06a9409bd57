#pragma once
// The rewarded-video advert service, on its own kept object "AdvertisingManager". The placements
// are the uses of a video the game knows, each with its rules in "GameData/AdvertisingManagerData";
// prompted ones are offered on a button, automatic ones are called at fixed moments and never
// show anything. The video service behind it is chosen at start-up (none, the game's own local
// video, or one that always fails); with none no placement is ever ready.
//
// A video that is on screen holds the one waiting callback: no second video starts meanwhile. A
// service that never answers is given up after kAnswerTimeoutSeconds of play time (answered as
// Failed), so the offers come back; a late answer after that is ignored.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace brisal {

enum class Placement {
    PromptPreGameReward = 0,
    PromptDeathContinue = 1,
    PromptGameOverDoubleCoins = 2,
    OnGameOverReturnToHangar = 3,
    OnDeath = 4,
    PromptAdForCoins = 5,
};
const char* PlacementName(Placement placement);

// What the video service answers once a video it started is over.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* ShowResultName(ShowResult result);
using AdResultCallback = std::function<void(ShowResult)>;

// The video service the manager shows placements through.
class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual bool IsReady(Placement placement) = 0;
    // Calls done once, later, on the main thread (a service may fail to; the manager times out).
    virtual void Show(Placement placement, AdResultCallback done) = 0;
};

struct AdReward {
    int numCoins = 0;
};
struct AdData {
    AdReward reward;
    bool enabled = true;
    std::int64_t minSecondsSinceLastShown = 0;
};
struct AdPlacement {
    std::string placementId;
    AdData data;
};

// What the manager needs of the saved game and the tutorial, filled in by the start-up (they sit
// in higher folders). Unset: nothing is ever recorded or credited, and the tutorial counts as done.
struct AdLedger {
    std::function<bool()> tutorialsCompleted;
    // Seconds (UTC) of the placement's last finished video; 0 = never.
    std::function<std::int64_t(const std::string& placementId)> lastShownSeconds;
    std::function<std::int64_t()> nowSeconds;
    // Credits coins and records the placement as shown now, saved together at once.
    std::function<void(const std::string& placementId, int coins)> recordFinished;
};

class AdvertisingManager : public Component {
public:
    static constexpr float kAnswerTimeoutSeconds = 90.f;

    static AdvertisingManager* Get();
    // Creates the manager once: nothing when an object named "AdvertisingManager" exists.
    static void Initialise();

    // Replaces the video service of this manager; none means nothing is ever ready. The service
    // for managers made later in this process (the game's start-up) is set with SetDefaultService.
    void SetVideoService(std::shared_ptr<VideoAdService> service) { service_ = std::move(service); }
    static void SetDefaultService(std::shared_ptr<VideoAdService> service);
    static void SetLedger(AdLedger ledger);
    // The name the analytics reports give the video service.
    static const char* NetworkName();

    // Whether an offer's button may be shown now: known, enabled, not too soon after its last
    // finished video, tutorials done, no video on screen and the service has it ready.
    static bool CanShowPromptedAd(Placement placement);
    // Starts the video when it may be shown; true when it started. A call that starts nothing
    // never calls done. On Finished the placement's coins are credited before done runs.
    static bool ShowPromptedAd(Placement placement, AdResultCallback done);
    // Automatic placements never show a video: always false, done is never called.
    static bool ShowAutoAd(Placement placement, AdResultCallback done);
    static std::string PlacementIDFromPlacementType(Placement placement);
    // The coins a finished video of the placement credits.
    static int RewardCoins(Placement placement);
    bool VideoOnScreen() const { return static_cast<bool>(current_); }

    void OnCreate() override;
    void OnUpdate() override;

private:
    const AdPlacement* Find(Placement placement) const;
    bool CanShow(const AdPlacement& placement, Placement p) const;
    void Answer(std::uint64_t show, ShowResult result);

    std::shared_ptr<VideoAdService> service_;
    std::map<Placement, AdPlacement> _placements;
    AdResultCallback current_;
    Placement currentPlacement_ = Placement::PromptAdForCoins;
    std::uint64_t showCount_ = 0;  // which show the waiting callback belongs to
    float waited_ = 0;
};

}  // namespace brisal
