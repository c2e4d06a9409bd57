#pragma once
// Steering: a finger dragged anywhere on the screen moves the ship directly. Sideways drags move it
// along the camera's right axis, vertical drags forward or back, inside a box in front of the
// camera; its height never changes. A finger steers only once it has travelled a minimum path
// (0.5 cm), and with two fingers down the one that moved most recently steers. The ship makes a
// new recogniser at every set-up. Keyboard, gamepad stick and autopilot steer through it too, as
// synthetic fingers.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/input/PanRecognizer.h"

namespace brisal {

class Player;

class PlayerMovePanRecognizer : public PanRecognizer {
public:
    static constexpr float kMinX = -9.f, kMaxX = 9.f;
    // The band in front of the camera the ship stays in while steering.
    static constexpr float kMinZAheadOfCamera = 2.f, kMaxZAheadOfCamera = 9.f;
    // Pixels of drag per unit of the per-step level distance.
    static constexpr float kPixelsPerStepDistance = 5.f;

    struct TrackingTouchData {
        TouchRef _touch;
        Vec2 _previousLocation{0.f};
        Vec2 _startPoint{0.f};
        Vec2 _deltaTranslation{0.f};
        float _deltaTranslationCM = 0;
        float _totalDeltaMovementCM = 0;
        bool _recognisedPanTouch = false;
        double _timeEnabled = 0;  // unscaled seconds
    };

    PlayerMovePanRecognizer(Player* player, float minPanDistanceCm);

    // No tracked finger steers again until the unscaled clock passes now + timeDisabled.
    void DisableCurrentTouches(float timeDisabled);

    const std::vector<TrackingTouchData>& trackingTouchData() const { return _trackingTouchData; }
    long long lastUpdateFrame() const { return _lastUpdateFrame; }

    bool touchesBegan(const TouchList& touches) override;
    void touchesMoved(const TouchList& touches) override;
    void touchesEnded(const TouchList& touches) override;

protected:
    void fireRecognizedEvent() override;
    void OnReset() override;

private:
    static bool StartedOnControl(const Touch& touch);
    const TrackingTouchData* ChooseSteeringTouch() const;

    Ref<Player> Player_;
    float _minDistanceToPanCm;
    // The player's steering sensitivity, read once per life: a finger's travel times this.
    float _sensitivity = 1.f;
    long long _lastUpdateFrame = -1;
    std::vector<TrackingTouchData> _trackingTouchData;
};

}  // namespace brisal
