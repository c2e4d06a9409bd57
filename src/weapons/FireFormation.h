#pragma once
// Where a volley leaves from: a named pattern of emitter nodes on the model (shared/
// FireFormationKind.h), optionally with one more shot backwards. The ship's guns and every enemy
// gun ask it for fresh fire points each volley.

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "shared/FireFormationKind.h"

namespace brisal {

// One shot's start, its direction (not necessarily unit length) and, when a probe ray found one,
// what it is aimed at.
struct FirePoint {
    Vec3 position{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Ref<Object> target;
};

class FireFormation : public Component, public FireFormationKind {
public:
    // A volley of the player's guns costs one unit of ammunition whatever its number of shots.
    static constexpr bool UseOneAmmoPerBullet = false;

    FIRE_FORMATION fireFormation = SINGLE;
    bool enableBehind = false;

    Ref<Object> trSingleEmitter, trDownEmitter, trTwinFire01, trTwinFire02, trSidewayFire01, trSidewayFire02,
        trBehindEmitter;
    std::array<Ref<Object>, 6> trSixMissiles;

    std::vector<FirePoint> getFirePoints() const;
    // The same into a list the caller keeps (cleared first), so a volley allocates nothing.
    void getFirePoints(std::vector<FirePoint>& out) const;
    void SetFormation(FIRE_FORMATION formation) { fireFormation = formation; }
    void SetEnableBackFire(bool firesBehind) { enableBehind = firesBehind; }

    // Finds the emitter nodes by name; also run on creation.
    void FindEmitters();
    void OnCreate() override { FindEmitters(); }

private:
    Vec3 OffsetDirection(const Object& node) const;
    void Add(std::vector<FirePoint>& out, const Ref<Object>& node, const Vec3& direction) const;
};

}  // namespace brisal
