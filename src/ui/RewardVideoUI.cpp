/*
 * Plays the rewarded fly-over and reports how it ended. LocalVideoAdService::Show calls Play,
 * which makes the object from its template and stores the callback; OnUpdate then runs the
 * countdown and a short end beat. The end of the beat and the close control meet in Finish, while
 * OnDestroy answers for a video removed in some other way. The answered_ flag, shared by these
 * paths, keeps the callback to one call, and a shared reference allows one video at a time.
 */
#include "ui/RewardVideoUI.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared/EngineStatics.h"
#include "shared/SoundEffects.h"
#include "ui/BackKey.h"

namespace brisal {
namespace {

constexpr const char* kTick = "Audio/RewardTick";
constexpr const char* kEarned = "Audio/RewardEarned";
// Scenery wraps round once it has flown this far past the middle of the 1920-wide canvas.
constexpr float kWrapX = 1200.f;

Ref<RewardVideoUI>& CurrentVideo() {
    static Ref<RewardVideoUI> current;
    return current;
}

// The layers of the fly-over and how fast each passes (canvas units a second): far hills drift,
// the trees in front rush by.
constexpr std::pair<const char*, float> kLayers[] = {
    {"Sky/Clouds", 40.f}, {"Scenery/Far", 90.f}, {"Scenery/Mid", 220.f}, {"Scenery/Near", 520.f}};

int& Finished() {
    static int finished = 0;
    return finished;
}

}  // namespace

int RewardVideoUI::FinishedCount() {
    return Finished();
}

// Also refuses while another video is on screen. On false the callback is dropped uncalled, so the
// caller has to report the failure itself.
bool RewardVideoUI::Play(AdResultCallback done) {
    if (Current()) return false;
    Object* made = Instantiate(kTemplate);
    RewardVideoUI* video = made ? made->GetComponent<RewardVideoUI>() : nullptr;
    if (!video) {
        Log::Error("RewardVideo: {} could not be made; the video fails", kTemplate);
        if (made) Destroy(made);
        return false;
    }
    DontDestroyOnLoad(made);
    video->done_ = std::move(done);
    CurrentVideo() = Ref<RewardVideoUI>(video);
    HoldBackKey(video);
    return true;
}

RewardVideoUI* RewardVideoUI::Current() {
    return CurrentVideo().Get();
}

void RewardVideoUI::OnStart() {
    Transform& root = transform();
    for (const auto& [path, speed] : kLayers)
        if (Transform* layer = root.Find(path))
            for (Transform* child : layer->children())
                if (auto* rect = child->object().GetComponent<RectTransform>())
                    movers_.emplace_back(Ref<RectTransform>(rect), speed);
    auto find = [&root]<typename T>(const char* path, Ref<T>& out) {
        if (Transform* t = root.Find(path)) out = Ref<T>(t->object().GetComponent<T>());
        // A missing part only costs its display: the reference stays empty and its users test it,
        // so the countdown still runs and answers.
        if (!out.Get()) Log::Warning("RewardVideo: {} is missing from {}", path, kTemplate);
    };
    find("Countdown/Seconds", countdownText_);
    find("Caption/Label", caption_);
    find("Ship", ship_);
    if (Transform* close = root.Find("Close"))
        if (auto* button = close->object().GetComponent<Button>())
            button->onClick.Connect([this] { OnCloseClicked(); });
    Log::Info("RewardVideo: playing ({:.0f} s)", kDurationSeconds);
}

void RewardVideoUI::OnUpdate() {
    // The frame clock: the same in every headless run with the same flags.
    const float dt = Time::unscaledDeltaTime();
    // Runs before the answered_ check, so the scenery keeps moving on any frame left after the
    // answer.
    Animate(dt);
    if (answered_) return;
    // The back key closes the video as its close control does, and goes no further.
    if (TakeBackKey(this)) {
        OnCloseClicked();
        return;
    }
    if (remaining_ > 0) {
        remaining_ = std::max(0.f, remaining_ - dt);
        // Rounding up shows 6 for 5.98 seconds left and 0 only when the time is really up.
        // lastShownSecond_ starts at -1, so the first frame always writes its number; after that
        // the texts and the sound change once per new number, not per frame. A long frame may skip
        // numbers.
        const int second = static_cast<int>(std::ceil(remaining_));
        if (second != lastShownSecond_) {
            lastShownSecond_ = second;
            if (Text* t = countdownText_.Get()) t->SetText(std::to_string(second));
            if (Text* c = caption_.Get())
                c->SetText(second > 0 ? fmt::format("REWARD IN {} S", second) : "REWARD EARNED!");
            SoundEffects::Play(second > 0 ? kTick : kEarned);
        }
        // The frame that reaches zero ends here, so the end beat starts counting on the next one.
        return;
    }
    endBeat_ += dt;
    if (endBeat_ >= kEndBeatSeconds) Finish(ShowResult::Finished);
}

void RewardVideoUI::Animate(float dt) {
    time_ += dt;
    for (auto& [ref, speed] : movers_) {
        RectTransform* rect = ref.Get();
        if (!rect) continue;
        rect->anchoredPosition.x -= speed * dt;
        // Adding the full 2400 rather than setting a fixed position keeps the overshoot, and with
        // it the spacing: -1205 becomes 1195.
        if (rect->anchoredPosition.x < -kWrapX) rect->anchoredPosition.x += 2 * kWrapX;
    }
    // The ship bobs between 32 and 88, about once every 2.9 seconds.
    if (RectTransform* ship = ship_.Get()) ship->anchoredPosition.y = 60.f + 28.f * std::sin(time_ * 2.2f);
}

void RewardVideoUI::OnCloseClicked() {
    if (answered_) return;
    // During the end beat remaining_ is already 0, so closing then still earns the reward.
    Finish(remaining_ > 0 ? ShowResult::Skipped : ShowResult::Finished);
}

// Answers once, then takes the video off the screen.
void RewardVideoUI::Finish(ShowResult result) {
    if (answered_) return;
    answered_ = true;
    Log::Info("RewardVideo: {}", ShowResultName(result));
    // The limit keeps the counter from overflowing. The lambda handed to EngineStatics sets it
    // back to 0, so the count does not outlive the engine run.
    if (result == ShowResult::Finished && Finished() < INT32_MAX) {
        ++Finished();
        EngineStatics::ResetAtTeardown(&Finished(), [] { Finished() = 0; });
    }
    // Taken out of the member first, because the callback is called after Destroy. A moved-from
    // std::function has no guaranteed content, hence the explicit nullptr.
    AdResultCallback done = std::move(done_);
    done_ = nullptr;
    Destroy(&object());
    if (done) done(result);
}

// Taken away by anything else (the engine torn down): the video was not watched.
void RewardVideoUI::OnDestroy() {
    ReleaseBackKey(this);
    if (CurrentVideo().Get() == this) CurrentVideo() = Ref<RewardVideoUI>();
    if (answered_) return;
    answered_ = true;
    if (AdResultCallback done = std::move(done_)) done(ShowResult::Skipped);
}

void LocalVideoAdService::Show(Placement placement, AdResultCallback done) {
    Log::Info("RewardVideo: {} asked for", PlacementName(placement));
    // Play destroys its callback when it fails. The shared copy stays with this call, so Failed
    // can still be delivered.
    auto shared = std::make_shared<AdResultCallback>(std::move(done));
    if (!RewardVideoUI::Play([shared](ShowResult r) {
            if (*shared) (*shared)(r);
        }))
        (*shared)(ShowResult::Failed);
}

void RegisterRewardVideoType() {
    TypeRegistry::Get().Component<RewardVideoUI>("RewardVideoUI");
}

}  // namespace brisal
