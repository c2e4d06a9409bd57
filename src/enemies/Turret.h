#pragma once
// A gun fixed to the ground. While the ship is within its tracking radius it swings its gun node
// towards the ship (a little below it, with a fixed aiming error) inside its arc of yaw and lets
// the gun fire; outside the arc the gun stays where it last pointed.

#include "enemies/Enemy.h"

namespace brisal {

class AutoFire;

class Turret : public Enemy {
public:
    static constexpr float kMinPitch = -85.f;
    static constexpr float kMaxPitch = 45.f;

    float trackingZoneRadius = 5;
    float startAngle = 0, endAngle = 360;
    float accuracy = 0.8f;
    Ref<AutoFire> autoFire;
    float angleOffset = 0;
    float _startAngle = 0, _endAngle = 90;

    // The rotation that looks from one point towards another.
    static Quat CalculateAngle(const Vec3& from, const Vec3& to);
    // Yaw wrapped to (-180, 180] and pitch clamped for a wanted local rotation; false when the yaw
    // lies outside the arc.
    bool AimWithinArc(const Vec3& localEuler, Vec3& aimed) const;

    void OnDamage(float dmg, const std::string& bulletType) override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace brisal
