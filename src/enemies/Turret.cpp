/*
 * Turns a turret's gun towards its target on each update while the target is within the tracking
 * radius and the firing arc, and counts destroyed turrets. OnStart fixes the ordered arc, the gun
 * and a random yaw error, which OnUpdate then uses through AimWithinArc.
 */
#include "enemies/Turret.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Random.h"
#include "ship/Player.h"
#include "weapons/AutoFire.h"

namespace brisal {

Quat Turret::CalculateAngle(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    // Two equal points have no direction to normalise, so they give the identity rotation.
    return glm::length(d) > 0 ? LookRotation(glm::normalize(d)) : Quat(1, 0, 0, 0);
}

void Turret::OnStart() {
    StartEnemy();
    _startAngle = std::min(startAngle, endAngle);
    _endAngle = std::max(startAngle, endAngle);
    autoFire = Ref<AutoFire>(GetComponentInChildren<AutoFire>(true));
    // Accuracy 0.8 gives an error of up to 2 degrees either way, drawn once here and not per shot;
    // accuracy 1 gives none.
    const float spread = (1.f - accuracy) * 10.f;
    angleOffset = Random::Range(-spread, spread);
}

bool Turret::AimWithinArc(const Vec3& localEuler, Vec3& aimed) const {
    // Angles above 180 move to the negative side to compare with the arc: 350 with no offset
    // becomes -10.
    float yaw = localEuler.y + angleOffset;
    if (yaw > 180) yaw -= 360;
    if (yaw < _startAngle || yaw > _endAngle) return false;
    float pitch = localEuler.x;
    if (pitch > 180) pitch -= 360;
    aimed = Vec3(std::clamp(pitch, kMinPitch, kMaxPitch), yaw, 0.f);
    return true;
}

void Turret::OnUpdate() {
    AutoFire* gun = autoFire.Get();
    const Object* target = trackingTarget();
    if (!gun || !target) return;
    const Vec3 shipPos = target->transform().position();
    if (glm::distance(shipPos, transform().position()) >= trackingZoneRadius) {
        gun->inRange = false;
        return;
    }
    gun->inRange = true;
    Transform& node = gun->transform();
    // The gun is turned in world space first so that its local angles can be read; if the yaw
    // falls outside the arc, this saved rotation is put back.
    const Quat kept = node.rotation();
    node.SetRotation(CalculateAngle(node.position(), shipPos + Vec3(0, -1, 0)));
    Vec3 aimed;
    if (AimWithinArc(node.localEulerAngles(), aimed))
        node.SetLocalEulerAngles(aimed);
    else
        node.SetRotation(kept);
}

void Turret::OnDamage(float dmg, const std::string& bulletType) {
    // Checking isDead before and after the base call counts the turret only on the hit that kills
    // it.
    if (isDead) return;
    Enemy::OnDamage(dmg, bulletType);
    if (!isDead) return;
    if (PlayerStats* stats = PlayerStats::instance()) {
        if (bulletType == "bomb")
            stats->data.destroyedTurretsBombs.Add(1);
        else if (bulletType == "missile" || bulletType == "missile_airstrike")
            stats->data.destroyedTurretsMissiles.Add(1);
        else if (bulletType == "gun")
            stats->data.destroyedTurretsGuns.Add(1);
        stats->data.destroyedTurrets.Add(1);
    }
    if (AchievementsManager* a = AchievementsManager::instance()) a->data.destroyedTurrets.Add(1);
}

}  // namespace brisal
