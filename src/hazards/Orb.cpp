/*
 * Runs the orb as two states told apart by isChasing: a PathFollower moves it on patrol, and
 * OnUpdate moves it by hand during a chase. Each frame the range and give-up tests pick the state,
 * and the start and end methods hand control over, stopping or restarting the follower and the
 * beam. Lightning damage runs apart from this, as one routine driven by the trigger zone.
 */
#include "hazards/Orb.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "enemies/OwnPath.h"
#include "hazards/ZappersBeamScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/PathFollower.h"
#include "platform/tween/WaypointPath.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"
#include "ship/SlowMotion.h"

namespace brisal {
namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Null when there is no ship or it is already being destroyed, so an orb switched on or off at
// such a time skips its registration.
PlayerOuterTrigger* OuterTrigger() {
    Player* p = Player::UserPlayer();
    return p && !p->IsBeingDestroyed() ? p->outerTrigger.Get() : nullptr;
}

}  // namespace

void Orb::OnStart() {
    StartEnemy();
    PathFollower* follower = GetComponent<PathFollower>();
    if (!follower) follower = object().AddComponent<PathFollower>();
    follower->loopMode = PathLoopMode::Loop;
    follower->moveToPathStart = false;
    follower->speed = patrolSpeed;
    // The follower is configured and stored in move before CreatePath runs, because CreatePath
    // reads move and returns at once if it is empty.
    move = Ref<PathFollower>(follower);
    lightningFX = Ref<ZappersBeamScript>(GetComponentInChildren<ZappersBeamScript>(true));
    offset = Vec3(0.f);
    startPos = transform().position();
    CreatePath();
}

void Orb::CreatePath() {
    PathFollower* follower = move.Get();
    if (!follower) return;
    if (WaypointPath* path = StartOwnPath(*this, "Orb", pathName, *follower, _pathInstance))
        _pathManager = Ref<WaypointPath>(path);
}

void Orb::OnEnable() {
    if (PlayerOuterTrigger* outer = OuterTrigger()) outer->RegisterOrb(object());
}

void Orb::OnDisable() {
    if (PlayerOuterTrigger* outer = OuterTrigger()) outer->Deregister(object());
    // Routines stop with the component; the zone is entered afresh when it comes back.
    _damageRunning = false;
    _inZone.clear();
}

void Orb::OnDestroy() {
    if (Object* path = _pathInstance.Get()) Destroy(path);
    _pathInstance.Reset();
    _pathManager.Reset();
}

bool Orb::CanChase(const Vec3& shipPos) const {
    // The bias keeps the orb from flickering at the edge of its range. With range 6 and bias 2, a
    // ship 7 units away is ignored by a patrolling orb (49 against 36) but still followed by a
    // chasing one (49 against 64). Height counts in this distance.
    const float range = trackingRange + (isChasing ? trackingBias : 0.f);
    const Vec3 d = shipPos - transform().position();
    return glm::dot(d, d) < range * range;
}

bool Orb::GivesUp(const Vec3& shipPos) const {
    // Measured from the start position, not from where the orb is now: with a start at z 100 and
    // activeRange 20, it gives up once the ship reaches z 120.
    return shipPos.z - startPos.z >= activeRange;
}

void Orb::OnUpdate() {
    const float speed = SlowMotion::instance() ? SlowMotion::gameSpeed() : 1.f;
    // Slow motion reaches the patrol through the follower's time scale; the chase step below
    // multiplies by the same factor itself.
    if (PathFollower* follower = move.Get()) follower->timeScale = speed;
    const Object* target = trackingTarget();
    if (!target) return;
    const Vec3 ship = target->transform().position();
    const bool canChase = CanChase(ship);
    const bool giveUp = GivesUp(ship);
    const bool chase = canChase && !giveUp;
    if (isChasing && !chase) {
        Log::Info("Orb stopped chasing player. CanChase: {} Give Up: {}", TrueFalse(canChase),
                  TrueFalse(giveUp));
        endPlayerChase();
        return;
    }
    if (!isChasing) {
        if (!chase) return;
        Log::Info("Orb is now chasing player. CanChase: {} Give Up: {}", TrueFalse(canChase),
                  TrueFalse(false));
        startPlayerChase();
    }
    // Across the ground only: the orb keeps its own height.
    const Vec3 here = transform().position();
    const Vec3 level(here.x, ship.y, here.z);
    const Vec3 to = ship - level;
    const float dist = glm::length(to);
    const float maxStep = Time::deltaTime() * baseSpeed * speed;
    // A ship closer than one step is reached exactly, which prevents overshooting, and the
    // tiny-distance test avoids dividing by almost zero. At speed 10 and a frame of 0.02 seconds
    // the step is 0.2 units.
    const Vec3 moved = dist <= maxStep || dist < 1e-6f ? ship : level + to / dist * maxStep;
    transform().SetPosition(Vec3(moved.x, here.y, moved.z));
}

void Orb::startPlayerChase() {
    isChasing = true;
    if (ZappersBeamScript* fx = lightningFX.Get())
        fx->ShootBeamInDir(Vec3(0, -0.5f, 0), Vec3(0, -3, 0), transform());
    // The follower has to stop, or it would go on moving the orb along the path while OnUpdate
    // pulls it towards the ship.
    if (PathFollower* follower = move.Get()) follower->Stop();
}

void Orb::endPlayerChase() {
    isChasing = false;
    if (ZappersBeamScript* fx = lightningFX.Get()) fx->DestroyBeam();
    if (PathFollower* follower = move.Get()) {
        follower->MoveBackToPath();
        if (follower->HasPath()) follower->Start();
    }
}

void Orb::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (std::find(_inZone.begin(), _inZone.end(), &other) == _inZone.end()) _inZone.push_back(&other);
    // One routine however many of the ship's colliders are inside.
    if (_damageRunning) return;
    _damageRunning = true;
    StartRoutine("damageOverTime", damageOverTime());
}

void Orb::OnTriggerExit(Collider& other) {
    // No tag test is needed on the way out, since a collider that was never listed removes
    // nothing.
    std::erase(_inZone, &other);
    if (_inZone.empty()) StopDamage();
}

void Orb::StopDamage() {
    StopRoutine("damageOverTime");
    _damageRunning = false;
}

Routine Orb::damageOverTime() {
    for (;;) {
        // Waiting comes before hurting, so a stay of 0.9 seconds costs nothing and one of 2.5
        // seconds costs two hits, 20 at the default damage.
        co_await WaitSeconds(kLightningSeconds);
        if (Player* p = player()) p->OnDamage(lightningDamage, "Lightning");
    }
}

}  // namespace brisal
