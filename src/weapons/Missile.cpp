/*
 * Flies one missile from launch to retirement. Enabling it wipes the state of the previous flight,
 * setDirection sets it going, and each physics step then steers, moves and tests the distance to
 * the target. That test and OnTriggerEnter both lead to Explode, which deals the damage, shows the
 * effects and ends in Retire; a flight that runs out of time goes to Retire directly. The target
 * and the damage multiplier must be set after enabling, which clears them.
 */
#include "weapons/Missile.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/Enemy.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/ProjectileEffect.h"
#include "weapons/WeaponHits.h"

namespace brisal {
namespace {

// A deactivated target counts as gone, just like one being destroyed, so a missile does not chase
// an object that was switched off.
bool Exists(const Object* o) {
    return o && !o->IsBeingDestroyed() && o->activeInHierarchy();
}

}  // namespace

Vec3 Missile::AimPoint(const Object& target) {
    if (const MeshRenderer* mesh = target.GetComponentInChildren<MeshRenderer>())
        return mesh->bounds().Center();
    return target.transform().position();
}

// A reused missile still carries the zero speed and exploded flag left by Explode and Retire;
// without this reset it would neither move nor explode again.
void Missile::OnEnable() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
    }
    trackingTarget.Reset();
    isLaunched = false;
    currentSpeed = movingSpeed;
    lookDirection = Vec3(0.f);
    _damageMultiplier = 1;
    _exploded = false;
    _flightSeconds = 0;
}

void Missile::setDirection(const Vec3& direction) {
    const float len = glm::length(direction);
    // Zero, infinite and NaN lengths all fail this test and fall back to the nose, so
    // lookDirection is never divided by them.
    lookDirection = len > 0 && std::isfinite(len) ? direction / len : transform().forward();
    isLaunched = true;
}

void Missile::TurnTowards(const Vec3& direction, float maxDegrees) {
    const Quat from = transform().rotation();
    const Quat to = LookRotation(direction);
    // A quaternion and its negative are the same rotation, hence fabs; rounding can lift the dot
    // product above 1, where acos gives NaN, hence min. A dot of 0.7071 means a half angle of 45
    // degrees, so 90 in full, and a limit of 2 turns by 2/90 of the way.
    const float cosHalf = std::min(1.f, std::fabs(glm::dot(from, to)));
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    if (angle <= maxDegrees || angle < 1e-4f)
        transform().SetRotation(to);
    else
        transform().SetRotation(glm::slerp(from, to, maxDegrees / angle));
}

void Missile::OnFixedUpdate() {
    if (!isLaunched || _exploded) return;
    // Held where it is while the run is paused.
    if (const Player* ship = Player::UserPlayer(); ship && ship->isPaused) return;
    const float factor = SlowMotion::playerSpeed();
    const float dt = Time::fixedDeltaTime();
    _flightSeconds += dt;
    // Time held by a pause is not counted. Running out retires the missile with no damage or
    // explosion.
    if (_flightSeconds > maxFlightSeconds) {
        Retire();
        return;
    }
    Object* target = trackingTarget.Get();
    if (!Exists(target)) target = nullptr;
    if (target) {
        const Vec3 toAim = AimPoint(*target) - transform().position();
        // On top of the aim point there is no usable direction, so the last heading stays.
        if (glm::length(toAim) > 1e-5f) lookDirection = glm::normalize(toAim);
    }
    // Turning is slowed with the flight, so slow motion does not tighten the curve.
    if (glm::length(lookDirection) > 0) TurnTowards(lookDirection, maxTurnDegrees * factor);
    transform().SetPosition(transform().position() + transform().forward() * (factor * currentSpeed * dt));
    if (target && glm::distance(transform().position(), target->transform().position()) < proximityRadius)
        Explode(target);
}

bool Missile::PassesThrough(const Object& other) const {
    if (other.CompareTag("Bullet") || other.CompareTag("EnemyBullet") || other.CompareTag("Pickup"))
        return true;
    // The parent search also spares parts of the ship that lack the tag themselves.
    return other.CompareTag("Player") || other.GetComponentInParent<Player>() != nullptr;
}

void Missile::OnTriggerEnter(Collider& other) {
    if (!isLaunched || other.isTrigger() || PassesThrough(other.object())) return;
    Explode(&other.object());
}

void Missile::Explode(Object* target) {
    if (_exploded) return;
    // Set before the damage is dealt, so a contact raised while the target reacts cannot explode
    // the missile again.
    _exploded = true;
    currentSpeed = 0;
    if (target && WeaponHits::Damage(*target, FlightDamage(), "missile")) {
        if (PlayerStats* stats = PlayerStats::instance()) stats->data.destroyedGeneratorMissiles.Add(1);
    }
    if (explosionTemplate) {
        if (Object* fx =
                GameObjectManager::Spawn(explosionTemplate, transform().position(), Quat(1, 0, 0, 0))) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, kExplosionSeconds);
        }
    }
    // Has to come before Retire, since disabling the effect releases its visual with no fade time.
    // The reversed flight direction serves as the surface normal.
    if (ProjectileEffect* effect = GetComponent<ProjectileEffect>(); effect && target)
        effect->OnImpact(*target, -transform().forward());
    Retire();
}

void Missile::Retire() {
    _exploded = true;
    isLaunched = false;
    if (GameObjectManager::IsPooled(&object()))
        GameObjectManager::TryDespawn(&object(), 0);
    else
        Destroy(&object());
}

void RegisterMissileFields() {
    TypeRegistry::Get()
        .Component<Missile>("Missile")
        .Field("explosionTemplate", &Missile::explosionTemplate)
        .Field("damage", &Missile::damage)
        .Field("movingSpeed", &Missile::movingSpeed)
        .Field("maxTurnDegrees", &Missile::maxTurnDegrees)
        .Field("proximityRadius", &Missile::proximityRadius)
        .Field("maxFlightSeconds", &Missile::maxFlightSeconds);
}

}  // namespace brisal
