#pragma once
// An orb: an enemy that patrols a waypoint path until the ship comes within its tracking range,
// then leaves the path and drifts after the ship at its own height with a lightning beam hanging
// beneath it. It gives up once the ship is activeRange past where the orb started (along the
// flight axis), and goes back to its path. While the ship is inside the orb's trigger zone the
// lightning hurts it once a second, the first time a second after it entered.

#include <string>
#include <vector>

#include "enemies/Enemy.h"

namespace brisal {

class PathFollower;
class WaypointPath;
class ZappersBeamScript;

class Orb : public Enemy {
public:
    static constexpr float kLightningSeconds = 1.f;

    std::string pathName;
    float lightningDamage = 10;
    float baseSpeed = 10;
    float patrolSpeed = 2;  // along the patrol path
    float trackingRange = 6;
    float activeRange = 20;
    float trackingBias = 2;
    Ref<PathFollower> move;
    bool isChasing = false;
    Ref<ZappersBeamScript> lightningFX;
    Vec3 offset{0.f};
    Vec3 startPos{0.f};
    Ref<WaypointPath> _pathManager;

    // The chase rule for a ship at shipPos: chase while it is within range (wider while already
    // chasing) and not yet activeRange past the start.
    bool CanChase(const Vec3& shipPos) const;
    bool GivesUp(const Vec3& shipPos) const;

    void startPlayerChase();
    void endPlayerChase();
    bool DamageRunning() const { return _damageRunning; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine damageOverTime();
    void StopDamage();
    void CreatePath();

    Ref<Object> _pathInstance;
    bool _damageRunning = false;
    // Colliders tagged "Player" inside the zone: the lightning stops only when the last leaves.
    std::vector<const Collider*> _inZone;
};

}  // namespace brisal
