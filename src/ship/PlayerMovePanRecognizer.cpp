#include "ship/PlayerMovePanRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiSystem.h"
#include "shared/PlayerPreferences.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"

namespace brisal {

using GS = GestureRecognizerState;

PlayerMovePanRecognizer::PlayerMovePanRecognizer(Player* player, float minPanDistanceCm)
    : PanRecognizer(minPanDistanceCm),
      Player_(player),
      _minDistanceToPanCm(minPanDistanceCm),
      _sensitivity(static_cast<float>(PlayerPreferences::SteeringSensitivity()) / 100.f) {}

void PlayerMovePanRecognizer::DisableCurrentTouches(float timeDisabled) {
    const double until = Time::unscaledTime() + timeDisabled;
    for (TrackingTouchData& data : _trackingTouchData) data._timeEnabled = until;
}

// A finger that goes down on a control of the display (the fire control, a button) works that
// control and never steers, so one thumb can fire while the other steers.
bool PlayerMovePanRecognizer::StartedOnControl(const Touch& touch) {
    const UiSystem* ui = UiSystem::Current();
    return ui && ui->IsPointerOverUi(touch.position);
}

bool PlayerMovePanRecognizer::touchesBegan(const TouchList& touches) {
    const auto atMaximum = [this] {
        return static_cast<int>(TrackedTouches().size()) >= MaximumNumberOfTouches();
    };
    if (State() != GS::Possible) {
        if (State() != GS::Began && State() != GS::RecognizedAndStillRecognizing) return false;
        if (atMaximum()) return false;
    }
    for (const TouchRef& touch : touches) {
        if (atMaximum()) break;
        if (!touch || touch->phase != TouchPhase::Began || StartedOnControl(*touch) ||
            !AddTrackedTouch(touch))
            continue;
        TrackingTouchData data;
        data._touch = touch;
        data._startPoint = data._previousLocation = touch->position;
        _trackingTouchData.push_back(data);
    }
    if (TrackedCountInRange() && State() != GS::RecognizedAndStillRecognizing) SetState(GS::Began);
    return false;
}

void PlayerMovePanRecognizer::touchesMoved(const TouchList&) {
    if (!TrackedCountInRange()) return;
    bool anyRecognised = false;
    for (TrackingTouchData& data : _trackingTouchData) {
        data._deltaTranslation = data._touch->position - data._previousLocation;
        data._deltaTranslationCM = glm::length(data._deltaTranslation) / PixelsPerCm();
        data._previousLocation = data._touch->position;
        data._totalDeltaMovementCM += data._deltaTranslationCM;
        if (_minDistanceToPanCm <= std::fabs(data._totalDeltaMovementCM)) data._recognisedPanTouch = true;
        anyRecognised = anyRecognised || data._recognisedPanTouch;
    }
    if (State() == GS::Began && !anyRecognised) return;
    SetState(GS::RecognizedAndStillRecognizing);
}

// A cancelled finger leaves as a lifted one does: the system never gives it back, and keeping it
// would hold one of the two steering slots until the next set-up.
void PlayerMovePanRecognizer::touchesEnded(const TouchList& touches) {
    const auto listedAndGone = [&](const Touch& t) {
        return !t.IsDown() &&
               std::any_of(touches.begin(), touches.end(), [&](const TouchRef& r) { return r.get() == &t; });
    };
    RemoveTrackedTouchesIf(listedAndGone);
    std::erase_if(_trackingTouchData, [](const TrackingTouchData& d) { return !d._touch->IsDown(); });
    if (TrackedTouches().empty()) SetState(GS::FailedOrEnded);
}

// The finger updated most recently steers. A touch's delta time is the gap between its last two
// updates, so a finger moving now after a long rest shows a larger value than one that moved a
// frame ago and rests; the time of the last update decides first, the delta time breaks ties
// between fingers updated in the same frame, and the earlier finger wins a full tie.
const PlayerMovePanRecognizer::TrackingTouchData* PlayerMovePanRecognizer::ChooseSteeringTouch() const {
    const double now = Time::unscaledTime();
    const TrackingTouchData* chosen = nullptr;
    for (const TrackingTouchData& data : _trackingTouchData) {
        if (!data._recognisedPanTouch || now <= data._timeEnabled) continue;
        if (!chosen) {
            chosen = &data;
            continue;
        }
        const Touch& t = *data._touch;
        const Touch& best = *chosen->_touch;
        if (t.lastUpdateTime > best.lastUpdateTime ||
            (t.lastUpdateTime == best.lastUpdateTime && t.deltaTime < best.deltaTime))
            chosen = &data;
    }
    return chosen;
}

void PlayerMovePanRecognizer::fireRecognizedEvent() {
    const long long frame = Time::frameCount();
    if (_lastUpdateFrame == frame) {
        Log::Warning("Attempted to update player move pan more than once on same frame: {}",
                     _lastUpdateFrame);
        return;
    }
    _lastUpdateFrame = frame;

    Player* player = Player_.Get();
    const FollowCamera* cam = FollowCamera::MainCamera();
    const TrackingTouchData* steering = ChooseSteeringTouch();
    if (!player || !cam || !steering) return;

    const float k = SlowMotion::playerSpeed() * cam->moveSpeed * Time::fixedDeltaTime();
    const Vec2 d = steering->_deltaTranslation / kPixelsPerStepDistance * _sensitivity;
    const Transform& camera = cam->transform();
    const Vec3 offset =
        glm::normalize(camera.right()) * (d.x * k) + glm::normalize(camera.forward()) * (d.y * k);

    const Vec3 here = player->transform().position();
    const float cameraZ = camera.position().z;
    Vec3 next = here + offset;
    next.x = std::clamp(next.x, kMinX, kMaxX);
    next.z = std::clamp(next.z, cameraZ + kMinZAheadOfCamera, cameraZ + kMaxZAheadOfCamera);
    next.y = here.y;
    player->transform().SetPosition(next);
}

void PlayerMovePanRecognizer::OnReset() {
    PanRecognizer::OnReset();
    _trackingTouchData.clear();
}

}  // namespace brisal
