/*
 * Runs a boost in two stages: a routine times the extra camera speed, and a delayed call made when
 * that routine ends lets go of the ship's protection. TriggerBoost stops both before it starts
 * anew, so at most one of the two is pending. The camera, the ship and the screen effect are
 * looked up at each stage and skipped when gone.
 */
#include "ship/PlayerBoost.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "shared/GameObjectManager.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/ScreenParticles.h"

namespace brisal {
namespace {

constexpr const char* kCooldownRoutine = "BoostCooldown";
constexpr const char* kAfterCooldown = "AfterCooldown";

}  // namespace

void PlayerBoost::TriggerBoost(float boostAmount, float boostDuration) {
    // A negative duration counts as 0: the speed ends at once, but the protection still runs its
    // extra time.
    boostDuration = std::max(boostDuration, 0.f);
    if (FollowCamera* cam = FollowCamera::MainCamera()) cam->moveSpeedMod = boostAmount;
    StopRoutine(kCooldownRoutine);
    // The protection of a boost that already ended must not run out in the middle of this one.
    CancelInvoke(kAfterCooldown);
    BoostActive = true;
    Player* ship = _player.Get();
    if (ship) ship->SetInvulnerable(Player::Invulnerability::Boost, true);
    _cooldownRunning = true;
    StartRoutine(kCooldownRoutine, Cooldown(boostDuration));

    if (ship && ship->boostTemplate) {
        Transform& at = ship->transform();
        if (Object* fx = GameObjectManager::Spawn(ship->boostTemplate, at.position(), at.rotation(), &at)) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, boostDuration);
        }
    }
    if (ScreenParticles* screen = ScreenParticles::instance()) screen->OnStartBoost();
    Log::Info("Boost: +{} units/s for {} s", boostAmount, boostDuration);
}

Routine PlayerBoost::Cooldown(float boostDuration) {
    co_await WaitSeconds(boostDuration);
    if (FollowCamera* cam = FollowCamera::MainCamera()) cam->moveSpeedMod = 0;
    BoostActive = false;
    // With a 3 s boost the speed ends at 3 s and the protection at 4.5 s.
    Invoke(kAfterCooldown, kAfterCooldownSeconds, [this] { AfterCooldown(); });
    if (ScreenParticles* screen = ScreenParticles::instance()) screen->OnEndBoost();
    _cooldownRunning = false;
}

void PlayerBoost::AfterCooldown() {
    if (Player* ship = _player.Get()) ship->SetInvulnerable(Player::Invulnerability::Boost, false);
}

void PlayerBoost::OnDestroy() {
    // A ship gone mid-boost leaves neither the flag nor the camera's extra speed behind.
    if (_cooldownRunning) {
        // Once Cooldown has run to its end the speed is already reset, so this covers only a boost
        // cut short.
        if (FollowCamera* cam = FollowCamera::MainCamera()) cam->moveSpeedMod = 0;
        if (ScreenParticles* screen = ScreenParticles::instance()) screen->OnEndBoost();
    }
    BoostActive = false;
}

}  // namespace brisal
