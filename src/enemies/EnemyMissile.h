#pragma once
// The enemies' missile: a bullet that, when heat-seeking, turns towards a point near the ship by
// at most 2 degrees a physics step, and once spent noses over and dives. 25 seconds after firing
// it explodes where it is.

#include "weapons/Bullet.h"

namespace brisal {

class EnemyMissile : public Bullet {
public:
    static constexpr float kMaxTurnDegrees = 2.f;
    static constexpr float kAimSphereRadius = 0.5f;

    bool isHeatseeking = false;
    Vec3 lookDirection{0.f, 0.f, 1.f};
    Vec3 offset{0.f};

    bool TryAutoDestroy() override;
    // Turns the missile towards looking along dir by at most maxDegrees (a step's turn at full speed
    // is kMaxTurnDegrees; slow motion scales it with the speed, so the path is the same, only slower).
    void TurnTowards(const Vec3& dir, float maxDegrees = kMaxTurnDegrees);

    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;
};

}  // namespace brisal
