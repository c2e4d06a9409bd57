/*
 * Moves one shot of either side and settles what it hits. Each physics step sets the position
 * directly along the facing direction; a solid collider entered leads to Hit, which filters out
 * the shot's own side, deals damage, shows the effects and retires the bullet. IsPlayerBullet
 * decides the speed factor, what is passed through and who is hurt. Bullets may come from a pool,
 * so OnEnable clears the traces of the last flight.
 */
#include "weapons/Bullet.h"

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/ProjectileEffect.h"

namespace brisal {
namespace {

constexpr float kExplosionSeconds = 4.f;

// Looks on the object itself first, then below it, then above it, and gives null if no enemy is
// found.
Enemy* FindEnemy(const Object& other) {
    if (Enemy* e = other.GetComponent<Enemy>()) return e;
    if (Enemy* e = other.GetComponentInChildren<Enemy>()) return e;
    // A collider on a part of the enemy's model.
    return other.GetComponentInParent<Enemy>();
}

}  // namespace

void Bullet::OnEnable() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
    }
    BulletIsDeactivated = false;
    // A reused bullet still has this set from its last hit, and Hit would turn down every target
    // if it stayed.
    _hit = false;
    timeSpawned = Time::unscaledTime();
}

void Bullet::setDirection(const Vec3& direction) {
    const float len = glm::length(direction);
    // A zero direction cannot be normalized, so the bullet keeps the heading it had.
    if (!(len > 0)) return;
    moveDir = direction / len;
    transform().SetRotation(LookRotation(moveDir));
}

float Bullet::SpeedFactor() const {
    return IsPlayerBullet() ? SlowMotion::playerSpeed() : SlowMotion::gameSpeed();
}

void Bullet::OnFixedUpdate() {
    // Follows the transform's forward axis and not moveDir, which is why setDirection also turns
    // the object. Speed 15 with a step of 0.02 and a factor of 0.5 moves it 0.15.
    transform().SetPosition(transform().position() +
                            transform().forward() * (moveSpeed * Time::fixedDeltaTime() * SpeedFactor()));
}

void Bullet::OnUpdate() {
    // Age is measured in unscaled time, unlike the movement, which is slowed by the speed factor.
    const double t = Time::unscaledTime() - timeSpawned;
    if (t > kSpentAfterSeconds) BulletIsDeactivated = true;
    if (t > kRetiredAfterSeconds && !TryAutoDestroy()) GameObjectManager::TryDespawn(&object(), 0);
}

bool Bullet::PassesThrough(const Object& other) const {
    if (other.CompareTag("Bullet") || other.CompareTag("EnemyBullet") || other.CompareTag("Pickup"))
        return true;
    // Each side's shots leave from inside its own colliders.
    if (IsPlayerBullet())
        return other.CompareTag("Player") || other.GetComponentInParent<Player>() != nullptr;
    return other.CompareTag("Enemy") || other.GetComponentInParent<Enemy>() != nullptr;
}

void Bullet::OnTriggerEnter(Collider& other) {
    if (other.isTrigger()) return;  // chunk bounds, the ship's outer volume, pickups
    Hit(other.object(), &other);
}

bool Bullet::Hit(Object& other, Collider* collider) {
    // False means the bullet flies on. The flag set next keeps a bullet that enters two colliders
    // from doing its damage twice.
    if (_hit || !IsActiveAndEnabled() || PassesThrough(other)) return false;
    _hit = true;
    // Anything else that is solid, such as scenery, takes no damage here but still sets off the
    // explosion and ends the bullet.
    if (!IsPlayerBullet()) {
        if (Player* ship = other.GetComponentInParent<Player>()) ship->OnEnemyBullet(*this);
    } else if (other.CompareTag("Enemy") || (collider && collider->CompareTag("Enemy"))) {
        if (Enemy* enemy = FindEnemy(other)) enemy->OnDamage(static_cast<float>(damage), "gun");
    }
    // Both effects need the bullet's position and heading, so they come before Retire gives the
    // object up.
    ShowExplosion();
    if (ProjectileEffect* effect = GetComponent<ProjectileEffect>())
        effect->OnImpact(other, -transform().forward());
    Retire();
    return true;
}

void Bullet::ShowExplosion() {
    if (!explosionTemplate) return;
    if (Object* fx = GameObjectManager::Spawn(explosionTemplate, transform().position(), Quat(1, 0, 0, 0))) {
        // The effect may have played before, so its particle systems have to be started again.
        GameObjectManager::StartRecycledParticleSystems(fx);
        GameObjectManager::Despawn(fx, kExplosionSeconds);
    }
}

void Bullet::Retire() {
    // Pooled bullets go back for reuse, and only those made outside the pool are destroyed.
    if (IsPooled && GameObjectManager::IsPooled(&object()))
        GameObjectManager::TryDespawn(&object(), 0);
    else if (!IsPooled)
        Destroy(&object());
}

void RegisterBulletFields() {
    TypeRegistry::Get()
        .Component<Bullet>("Bullet")
        .Field("damage", &Bullet::damage)
        .Field("explosionTemplate", &Bullet::explosionTemplate)
        .Field("moveSpeed", &Bullet::moveSpeed);
}

}  // namespace brisal
