/*
 * Runs an enemy gun from the physics step: bullets out of range are given up, the warning
 * advances, time is added to the accumulator, and a volley goes once that passes the gap between
 * shots. isPaused stops the whole step, while inRange and enableShooting, which FireCycle
 * switches, hold back the warning and Fire. Fire takes bullets from the pool and lists them in
 * bullets, the list that RetireOutOfRange clears on later steps. The pause callback is registered
 * on enabling and removed on disabling.
 */
#include "weapons/AutoFire.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "shared/GameObjectManager.h"
#include "ship/FollowCameraDummy.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/Bullet.h"
#include "weapons/FireFormation.h"
#include "weapons/Helper.h"
#include "weapons/ProjectileEffect.h"

namespace brisal {

void AutoFire::OnStart() {
    bullets.clear();
    parentObj = Ref<Object>(FindObject("Bullets"));
    // Must be read before the first shot: Fire clamps the count to 0 or more, so a starting -1
    // becomes 0 and only this flag still says unlimited.
    isInfinite = totalBullets < 0;
    fireFormation = Ref<FireFormation>(GetComponent<FireFormation>());
    // Scenery enemies of the front end never fire.
    _scenery = FindObjectOfType<FollowCameraDummy>() != nullptr;
    if (_scenery) isPaused = true;
    if (shootingDuration > 0) StartRoutine("FireCycle", FireCycle());
    if (!warningObject.empty()) {
        // Below the gun, or beside it under the enemy that carries it.
        Transform* found = Helper::FindDeepChild(transform(), warningObject);
        if (!found && transform().parent())
            found = Helper::FindDeepChild(*transform().parent(), warningObject);
        if (found)
            _warning = Ref<Object>(&found->object());
        else
            Log::Warning("AutoFire on {}: no warning object \"{}\"; the gun fires without a warning", name(),
                         warningObject);
    }
    ShowWarning(false);
}

void AutoFire::ShowWarning(bool show) {
    // Warned calls this on every step, so the object is switched only when its state really
    // changes.
    if (Object* w = _warning.Get(); w && w->activeSelf() != show) w->SetActive(show);
}

bool AutoFire::Warned() {
    // Resting counts like being out of range: a gun with a shooting duration warns again after
    // each rest, as _warned goes back to -1.
    if (!inRange || !enableShooting) {
        _warned = -1;
        ShowWarning(false);
        return false;
    }
    if (warningSeconds <= 0) return true;
    if (_warned < 0) {
        _warned = 0;
        accumulator = 0;
    }
    if (_warned >= warningSeconds) return true;
    // At game speed 0.5 a warning of 1 second lasts 2 seconds, in step with the slowed shots.
    _warned += Time::fixedDeltaTime() * SlowMotion::gameSpeed();
    ShowWarning(_warned < warningSeconds);
    if (_warned < warningSeconds) return false;
    // The warning is over: the first shot goes now.
    accumulator = 1e9f;
    return true;
}

void AutoFire::OnEnable() {
    Player::RegisterPauseCallback(*this, [this](bool paused) { OnPause(paused); });
    // A gun enabled while the game is paused (a chunk built while the ship lies dead) waits for
    // the same resume as the others, and one that missed a resume while it was off fires again.
    if (const Player* ship = Player::UserPlayer(); ship && !_scenery) isPaused = ship->isPaused;
    // On the first enabling OnStart has not run yet and will start the cycle itself. Later
    // enablings start it again here.
    if (IsStarted() && shootingDuration > 0) StartRoutine("FireCycle", FireCycle());
}

void AutoFire::OnDisable() {
    Player::DeregisterPauseCallback(*this);
}

// Loops for as long as the routine runs: with 3 seconds of shooting and a pause of 1,
// enableShooting is true for 3 seconds and false for 1. A negative pause counts as 0.
Routine AutoFire::FireCycle() {
    for (;;) {
        enableShooting = true;
        co_await WaitSeconds(shootingDuration);
        enableShooting = false;
        co_await WaitSeconds(std::max(pauseDuration, 0.f));
    }
}

void AutoFire::RetireOutOfRange() {
    const Vec3 gun = transform().position();
    std::erase_if(bullets, [&](const Ref<Bullet>& r) {
        Bullet* b = r.Get();
        // Bullets already destroyed or back in the pool are only dropped from the list; despawning
        // them again could take away a bullet that has since been reused.
        if (!b || GameObjectManager::IsInPool(&b->object())) return true;
        if (glm::distance(b->transform().position(), gun) <= fireRange) return false;
        b->BulletIsDeactivated = true;
        for (ParticleSystem* ps : b->object().GetComponentsInChildren<ParticleSystem>()) ps->Stop(false);
        // The particles are stopped first and the object stays for kSpentFadeSeconds, so a trail
        // can fade instead of vanishing at once.
        GameObjectManager::Despawn(&b->object(), kSpentFadeSeconds);
        return true;
    });
}

void AutoFire::OnFixedUpdate() {
    if (isPaused) return;
    // Done before the warning and rate checks, so a gun that is holding its fire still takes back
    // its old bullets.
    RetireOutOfRange();
    if (!Warned() && warningSeconds > 0) return;
    accumulator += Time::fixedDeltaTime();
    // A fireRate of 2 gives a shot about every 0.5 seconds at game speed 1 and every 2 seconds at
    // 0.25. A rate of 0 leaves before the division.
    const float rate = fireRate * SlowMotion::gameSpeed();
    if (!(rate > 0)) return;
    if (accumulator > 1.f / rate) {
        accumulator = 0;
        Fire();
    }
}

void AutoFire::Fire() {
    if (!enableShooting || !inRange || !(totalBullets > 0 || isInfinite)) return;
    const FireFormation* formation = fireFormation.Get();
    Player* ship = Player::UserPlayer();
    // Nobody shoots at a wreck: the guns hold until the ship is back.
    if (!formation || !ship || ship->isDead || !bulletProjectile) return;
    const Vec3 target = ship->transform().position();
    Transform* parent = parentObj ? &parentObj->transform() : nullptr;
    formation->getFirePoints(_points);
    for (const FirePoint& point : _points) {
        Vec3 dir = point.direction;
        if (Helper::IsObjectInLineOfSight(point.position, target, dir, kAimToleranceDegrees))
            dir = target - point.position;
        const float len = glm::length(dir);
        // The aim is not yet of unit length here, and a fire point exactly on the target gives
        // length 0, which cannot be normalized.
        if (!(len > 0)) continue;
        dir /= len;
        Object* o = GameObjectManager::Spawn(bulletProjectile, point.position, LookRotation(dir), parent);
        if (!o) continue;
        if (Bullet* b = o->GetComponent<Bullet>()) {
            // Tells Bullet::Retire to hand the object back to the pool after a hit instead of
            // destroying it.
            b->IsPooled = true;
            b->setDirection(dir);
            b->moveSpeed = bulletSpeed;
            bullets.emplace_back(b);
        }
        if (ProjectileEffect* effect = o->GetComponent<ProjectileEffect>()) effect->IsPooled = true;
        // Reached only for a bullet that was really spawned, so skipped points cost nothing: with
        // 50 units and a capacity of 50, a volley of three leaves 47.
        totalBullets = std::clamp(totalBullets - 1, 0, std::max(capacity, 0));
    }
}

void RegisterAutoFireFields() {
    TypeRegistry::Get()
        .Component<AutoFire>("AutoFire")
        .Field("bulletProjectile", &AutoFire::bulletProjectile)
        .Field("fireRate", &AutoFire::fireRate)
        .Field("totalBullets", &AutoFire::totalBullets)
        .Field("capacity", &AutoFire::capacity)
        .Field("fireRange", &AutoFire::fireRange)
        .Field("shootingDuration", &AutoFire::shootingDuration)
        .Field("pauseDuration", &AutoFire::pauseDuration)
        .Field("bulletSpeed", &AutoFire::bulletSpeed)
        .Field("warningSeconds", &AutoFire::warningSeconds, Within<float>{0, AutoFire::kMaxWarningSeconds})
        .Field("warningObject", &AutoFire::warningObject);
}

}  // namespace brisal
