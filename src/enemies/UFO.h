#pragma once
// A flying saucer. It waits until the ship comes within 22 units behind it along the flight
// axis, then after its start delay flies a waypoint path (slowed with the game) and fires its guns
// while the ship is within its tracking radius.

#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/tween/PathFollower.h"

namespace brisal {

class AutoFire;
class WaypointPath;

class UFO : public Enemy {
public:
    static constexpr float kApproachDistance = 22.f;

    float trackingRadius = 10;
    bool lookAtPlayer = false;
    std::string pathName;
    float startDelay = 0;
    PathLoopMode loopType = PathLoopMode::PingPong;
    float baseSpeed = 3;
    std::vector<Ref<AutoFire>> autofires;
    Ref<PathFollower> move;
    Ref<WaypointPath> pathManager;

    void startPath();
    bool StartPending() const { return _startPending; }

    void OnDamage(float dmg, const std::string& bulletType) override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    bool _startPending = false;
    Ref<Object> _pathInstance;
};

}  // namespace brisal
