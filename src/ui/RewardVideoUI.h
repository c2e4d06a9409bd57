#pragma once
// The game's own rewarded "video": a short fly-over of the woods drawn over whatever screen asked
// for it, with a countdown ring and a close control. Watched to the end it answers Finished;
// closed early it answers Skipped. It counts down on the frame clock, so a headless run with the
// same seed and flags sees the same video end on the same frame.
//
// LocalVideoAdService is the video service of the desktop build that plays it; FailingVideoService
// answers Failed at once (for tests, and for players who want no videos).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "services/AdvertisingManager.h"

namespace brisal {

class RectTransform;
class Text;

class RewardVideoUI : public Component {
public:
    static constexpr const char* kTemplate = "UI/RewardVideo";
    static constexpr float kDurationSeconds = 6.f;
    // After the countdown: the "reward earned" beat before the video closes itself.
    static constexpr float kEndBeatSeconds = 0.8f;

    // Shows the video over the current screen; done is called once when it ends. False (done is
    // not called) when the video's template cannot be made.
    static bool Play(AdResultCallback done);
    // The video on screen, if any.
    static RewardVideoUI* Current();
    // Videos watched to the end this session.
    static int FinishedCount();

    // The close control: a skip before the end, a plain close after it.
    void OnCloseClicked();
    float remaining() const { return remaining_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Finish(ShowResult result);
    void Animate(float dt);

    AdResultCallback done_;
    float remaining_ = kDurationSeconds;
    float endBeat_ = 0;
    float time_ = 0;
    int lastShownSecond_ = -1;
    bool answered_ = false;
    std::vector<std::pair<Ref<RectTransform>, float>> movers_;  // scenery and its parallax speed
    Ref<Text> countdownText_;
    Ref<Text> caption_;
    Ref<RectTransform> ship_;
    Ref<RectTransform> ring_;
};

class LocalVideoAdService : public VideoAdService {
public:
    bool IsReady(Placement) override { return RewardVideoUI::Current() == nullptr; }
    void Show(Placement placement, AdResultCallback done) override;
};

class FailingVideoService : public VideoAdService {
public:
    bool IsReady(Placement) override { return true; }
    void Show(Placement, AdResultCallback done) override { done(ShowResult::Failed); }
};

void RegisterRewardVideoType();

}  // namespace brisal
