#pragma once
// The silo's missile. It climbs for a second to a point halfway between where it started and the
// ship, 5 units up, then dives for 0.8 seconds at the place the ship was when the dive began,
// 2 units lower, nose first. Touching the ship costs it the missile's damage; either way the
// missile bursts where it ends.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/tween/TweenSystem.h"

namespace brisal {

class SiloMissile : public Component {
public:
    static constexpr float kClimbSeconds = 1.f;
    static constexpr float kDiveSeconds = 0.8f;
    static constexpr float kClimbHeight = 5.f;
    static constexpr float kDiveBelowShip = 2.f;
    static constexpr float kBlastSeconds = 4.f;

    float damage = 30;
    Vec3 oldPos{0.f};
    Ref<Object> player;
    TemplateRef explosionTemplate;

    // Where the climb from m ends with the ship at ship: halfway there, kClimbHeight up.
    static Vec3 ClimbPoint(const Vec3& m, const Vec3& ship);
    void fallDown();
    void Explode();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnContact(const Collision& collision) override;

private:
    TweenHandle _flight;
    bool _exploded = false;
};

}  // namespace brisal
