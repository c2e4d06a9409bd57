#pragma once
// A projectile of the player's guns (tagged "Bullet") or of an enemy gun (tagged "EnemyBullet").
// It is moved directly each physics step along its nose, slowed with the side that fired it, and
// goes back to the pool (or is destroyed) on its first hit or when it is too old. A player bullet
// hurts the enemy it meets; an enemy bullet hurts the ship through the ship's contact handling.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Collider;

class Bullet : public Component {
public:
    static constexpr float kSpentAfterSeconds = 20.f;
    static constexpr float kRetiredAfterSeconds = 25.f;

    int damage = 2;
    TemplateRef explosionTemplate;
    float moveSpeed = 0;
    Vec3 moveDir{0.f, 0.f, 1.f};
    double timeSpawned = 0;
    bool IsPooled = false;
    bool BulletIsDeactivated = false;

    void setDirection(const Vec3& direction);
    void setSpeed(float speed) { moveSpeed = speed; }
    bool IsPlayerBullet() const { return CompareTag("Bullet"); }
    // Called 25 seconds after firing; false lets the bullet simply go back to the pool.
    virtual bool TryAutoDestroy() { return false; }
    // Back to the pool when it came from there, else destroyed.
    void Retire();
    // What the bullet does on meeting another object; false when it passes through it (its own
    // side, triggers, pickups, other projectiles).
    bool Hit(Object& other, Collider* collider);

    void OnEnable() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    float SpeedFactor() const;
    bool PassesThrough(const Object& other) const;
    void ShowExplosion();
    bool _hit = false;  // one hit per flight
};

void RegisterBulletFields();

}  // namespace brisal
