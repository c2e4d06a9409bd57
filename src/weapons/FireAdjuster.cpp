#include "weapons/FireAdjuster.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics.h"

namespace brisal {

bool FireAdjuster::CalculateFireRay(const FirePoint& firePoint, FirePoint& hitFirePoint) const {
    hitFirePoint = firePoint;
    const float len = glm::length(firePoint.direction);
    if (!(len > 0)) return false;
    const Vec3 dir = firePoint.direction / len;
    const Vec3 axis = glm::cross(dir, Vec3(0, 1, 0));
    // Straight up or down (the down formation): the fan has no axis to turn about.
    if (glm::length(axis) < 1e-4f) return false;
    const Vec3 unitAxis = glm::normalize(axis);
    const unsigned mask = Layers::Mask("Enemy", "Switch");

    // On the stack: the autopilot makes a fresh adjuster for each look down its lane.
    const int perSide = std::clamp(numRays, -1, kMaxRaysPerSide);
    std::array<Vec3, 2 * kMaxRaysPerSide + 1> rays;
    std::array<RaycastHit, 2 * kMaxRaysPerSide + 1> hits;
    size_t count = 0;
    for (int i = -perSide; i <= perSide; ++i) {
        const Quat turn = glm::angleAxis(glm::radians(rayAngleStep * static_cast<float>(i)), unitAxis);
        rays[count++] = glm::normalize(turn * dir);
    }
    // The whole fan in one query: most frames nothing of the masked layers is anywhere near it.
    Physics().RaycastFan(firePoint.position, std::span(rays.data(), count), std::span(hits.data(), count),
                         kRayLength, mask, TriggerQuery::Ignore);

    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[i];
        const Vec3& ray = rays[i];
        if (hit.object) {
            hitFirePoint = FirePoint{firePoint.position, ray, Ref<Object>(hit.object)};
            found = true;
            if (debugDrawRays)
                probeRays.push_back({firePoint.position, firePoint.position + ray * hit.distance, true});
        } else if (debugDrawRays) {
            probeRays.push_back({firePoint.position, firePoint.position + ray * kRayLength, false});
        }
    }
    return found;
}

}  // namespace brisal
