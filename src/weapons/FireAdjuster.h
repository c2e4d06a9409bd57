#pragma once
// The player's aim helper: a small vertical fan of probe rays around a fire point that bends the
// shot up or down onto an enemy or a switch it finds within 100 units.

#include <vector>

#include "weapons/FireFormation.h"

namespace brisal {

class FireAdjuster {
public:
    static constexpr float kRayLength = 100.f;

    static constexpr int kMaxRaysPerSide = 15;

    int numRays = 3;         // on each side of the fire direction, at most kMaxRaysPerSide
    float rayAngleStep = 5;  // degrees between neighbouring rays
    // A development aid: keeps each probe ray and whether it met something, for the guns to draw.
    // No effect on play.
    bool debugDrawRays = false;
    struct ProbeRay {
        Vec3 from, to;
        bool hit = false;
    };
    mutable std::vector<ProbeRay> probeRays;  // since the owner last cleared it

    // True with an aimed fire point when a probe ray hits; false with the given one otherwise. The
    // last ray of the fan that hits wins. A fire point pointing straight up or down has no fan.
    bool CalculateFireRay(const FirePoint& firePoint, FirePoint& hitFirePoint) const;
};

}  // namespace brisal
