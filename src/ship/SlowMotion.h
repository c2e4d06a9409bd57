#pragma once
// Slow motion: the two speed factors every moving part of a run multiplies its own speed by. The
// ship, the camera, steering and the player's projectiles read playerSpeed(); enemies, their fire,
// gates and animated obstacles read gameSpeed(). Both are 1 unless slow motion runs. The engine's
// global time scale is never touched.
//
// For now only the factors and the single instance; spending, refilling and the HUD effects come
// with the slow-motion control.

#include "platform/engine/Component.h"

namespace brisal {

class SlowMotion : public Component {
public:
    float slowMoPlayerSpeed = 0.4f;
    float slowMoGameSpeed = 0.2f;
    float playerSpeedMod = 1.f;
    float gameSpeedMod = 1.f;
    bool isActive = false;
    // Seconds of slow motion a full bar holds, and what is left of them (full until spending
    // comes with the ability launchers).
    float MaxDuration = 3.f;
    float remaining = 3.f;
    float remainingTime() const { return remaining; }

    static SlowMotion* instance();
    // 1 when there is no slow-motion component in the scene.
    static float playerSpeed();
    static float gameSpeed();
    static bool isSlowMotionActive();
    // Switch the two factors; spending and refilling the time come with the slow-motion control.
    void startSlowMotion();
    void endSlowMotion();

    void OnCreate() override;
};

}  // namespace brisal
