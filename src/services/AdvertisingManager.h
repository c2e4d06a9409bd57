#pragma once
// The rewarded-video advert service, on its own kept object "AdvertisingManager". The placements
// are the uses of a video the game knows; prompted ones are offered on a button, automatic ones
// are called at fixed moments and never show anything. Until a video service is connected no
// placement is ever ready: offers stay hidden and a show request starts nothing.

#include <functional>
#include <memory>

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
using AdResultCallback = std::function<void(ShowResult)>;

// The video service the manager shows placements through.
class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual bool IsReady(Placement placement) = 0;
    // Calls done exactly once, later, on the main thread.
    virtual void Show(Placement placement, AdResultCallback done) = 0;
};

class AdvertisingManager : public Component {
public:
    static AdvertisingManager* Get();
    // Creates the manager once: nothing when an object named "AdvertisingManager" exists.
    static void Initialise();

    // Replaces the video service of this manager; none means nothing is ever ready.
    void SetVideoService(std::shared_ptr<VideoAdService> service) { service_ = std::move(service); }

    // Whether an offer's button may be shown now: a service that has the placement ready and no
    // other video on screen. False without a manager.
    static bool CanShowPromptedAd(Placement placement);
    // Starts the video when it may be shown; true when it started. A call that starts nothing
    // never calls done.
    static bool ShowPromptedAd(Placement placement, AdResultCallback done);
    // Automatic placements never show a video: always false, done is never called.
    static bool ShowAutoAd(Placement placement, AdResultCallback done);
    bool VideoOnScreen() const { return static_cast<bool>(current_); }

    void OnCreate() override;

private:
    std::shared_ptr<VideoAdService> service_;
    AdResultCallback current_;
};

}  // namespace brisal
