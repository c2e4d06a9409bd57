/*
 * Holds a saucer still until the ship is near, then sends it along a path while its guns follow
 * the ship's distance. OnStart collects the guns and sets up the path follower that OnLateUpdate
 * reads each frame. OnLateUpdate schedules startPath, and _startPending marks the delay in
 * between. OnDisable drops the pending start, the path instance and the registration made in
 * OnEnable.
 */
#include "enemies/UFO.h"

#include <glm/geometric.hpp>

#include "enemies/OwnPath.h"
#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/tween/WaypointPath.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"
#include "ship/SlowMotion.h"
#include "weapons/AutoFire.h"

namespace brisal {

void UFO::OnStart() {
    StartEnemy();
    autofires.clear();
    for (AutoFire* a : object().GetComponentsInChildren<AutoFire>(true)) autofires.emplace_back(a);
    PathFollower* follower = GetComponent<PathFollower>();
    if (!follower) follower = object().AddComponent<PathFollower>();
    follower->loopMode = loopType;
    follower->moveToPathStart = false;
    follower->speed = baseSpeed;
    move = Ref<PathFollower>(follower);
}

void UFO::OnEnable() {
    if (Player* p = player())
        if (PlayerOuterTrigger* outer = p->outerTrigger.Get()) outer->RegisterUFO(object());
}

void UFO::OnDisable() {
    CancelInvoke("startPath");
    // startPath normally clears this flag; left set after the cancel, it would block a start after
    // the next enable.
    _startPending = false;
    if (Object* path = _pathInstance.Get()) Destroy(path);
    _pathInstance.Reset();
    pathManager.Reset();
    if (Player* p = player())
        if (PlayerOuterTrigger* outer = p->outerTrigger.Get()) outer->Deregister(object());
}

void UFO::OnLateUpdate() {
    const Object* target = trackingTarget();
    PathFollower* follower = move.Get();
    if (!target) return;
    const Vec3 ship = target->transform().position();
    const Vec3 here = transform().position();
    // The difference is signed, so a ship already past the saucer counts as near too. With the
    // saucer at z 100 and the ship at 79, 21 is below 22 and the start is scheduled. The pending
    // flag keeps later frames of the delay from scheduling it again.
    if (follower && here.z - ship.z < kApproachDistance && !follower->HasPath() && !_startPending) {
        _startPending = true;
        Invoke("startPath", startDelay, [this] { startPath(); });
    }
    const bool inRange = glm::distance(here, ship) < trackingRadius;
    for (const Ref<AutoFire>& a : autofires)
        if (AutoFire* gun = a.Get()) gun->inRange = inRange;
    // At zero distance there is no direction to normalize, so the saucer keeps its rotation.
    if (inRange && lookAtPlayer && glm::length(ship - here) > 0)
        transform().SetRotation(LookRotation(glm::normalize(ship - here)));
    if (follower && follower->isMoving()) follower->timeScale = SlowMotion::gameSpeed();
}

void UFO::startPath() {
    _startPending = false;
    PathFollower* follower = move.Get();
    if (!follower) return;
    if (WaypointPath* path = StartOwnPath(*this, "UFO", pathName, *follower, _pathInstance))
        pathManager = Ref<WaypointPath>(path);
}

void UFO::OnDamage(float dmg, const std::string& bulletType) {
    // Tested before the base class handles the hit, while health is still the old value: health 10
    // and damage 10 leave 0, which counts as a kill.
    if (!isDead && !_isImmortal && health - dmg <= 0) {
        if (PlayerStats* stats = PlayerStats::instance()) stats->data.destroyedUFOs.Add(1);
        if (AchievementsManager* a = AchievementsManager::instance()) a->data.destroyedUFOs.Add(1);
    }
    Enemy::OnDamage(dmg, bulletType);
}

}  // namespace brisal
