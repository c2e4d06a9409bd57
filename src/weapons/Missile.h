#pragma once
// One of the ship's missiles (straight or heat-seeking; the double kind is a heat-seeker with a
// stronger template). Once launched it is moved and turned in the physics step: it turns towards
// its wanted direction by at most maxTurnDegrees a step (so homing is the same at any frame rate),
// then flies along its nose. A homing missile re-aims at its target every step and keeps its last
// heading when the target is gone. It explodes exactly once: on touching something, or on
// passing within proximityRadius of its target, whichever comes first.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Collider;

class Missile : public Component {
public:
    static constexpr float kExplosionSeconds = 4.f;

    TemplateRef explosionTemplate;
    float damage = 20;         // per hit, as the template says
    float movingSpeed = 15;    // cruising speed, units per second
    float maxTurnDegrees = 2;  // per physics step, at full speed
    float proximityRadius = 0.5f;
    // A missile that met nothing in this long (game seconds) is taken back, so one that leaves
    // the corridor never flies for ever.
    float maxFlightSeconds = 20;

    Ref<Object> trackingTarget;
    bool isLaunched = false;
    Vec3 lookDirection{0.f};
    float currentSpeed = 0;

    // Launches along a direction (normalised here); a zero direction launches along the nose.
    void setDirection(const Vec3& direction);
    void launchTracking(Object* target) { trackingTarget = Ref<Object>(target); }
    // This flight's damage as a multiple of the template's (the double kind passes 2).
    void SetDamageMultiplier(float multiplier) { _damageMultiplier = multiplier; }
    float FlightDamage() const { return damage * _damageMultiplier; }
    bool HasExploded() const { return _exploded; }
    // Where a homing missile aims: the middle of the target's first mesh, else its position.
    static Vec3 AimPoint(const Object& target);

    // Damages the target (an enemy or a switch), shows the explosion and goes back to the pool.
    // Only the first call of a flight does anything.
    void Explode(Object* target);

    void OnEnable() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool PassesThrough(const Object& other) const;
    void TurnTowards(const Vec3& direction, float maxDegrees);
    void Retire();

    float _damageMultiplier = 1;
    bool _exploded = false;
    float _flightSeconds = 0;
};

void RegisterMissileFields();

}  // namespace brisal
