/*
 * Holds the run's two speed factors and switches them together. The static readers look up the
 * single instance on each call, so a switch takes effect at the next read.
 */
#include "ship/SlowMotion.h"

#include "shared/SingleInstance.h"

namespace brisal {

SlowMotion* SlowMotion::instance() { return SingleInstance<SlowMotion>::Get(); }

float SlowMotion::playerSpeed() {
    const SlowMotion* s = instance();
    return s ? s->playerSpeedMod : 1.f;
}

float SlowMotion::gameSpeed() {
    const SlowMotion* s = instance();
    return s ? s->gameSpeedMod : 1.f;
}

bool SlowMotion::isSlowMotionActive() {
    const SlowMotion* s = instance();
    return s && s->isActive;
}

void SlowMotion::startSlowMotion() {
    if (remaining <= 0) return;
    isActive = true;
    playerSpeedMod = slowMoPlayerSpeed;
    gameSpeedMod = slowMoGameSpeed;
}

void SlowMotion::endSlowMotion() {
    isActive = false;
    playerSpeedMod = gameSpeedMod = 1.f;
}

// One per level scene: it goes with the scene rather than living across loads.
void SlowMotion::OnCreate() { SingleInstance<SlowMotion>::Claim(*this, false); }

}  // namespace brisal
