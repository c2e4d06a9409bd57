/*
 * Offers two stateless helpers, a search by name through a transform tree and an angle test
 * between a direction and a destination.
 */
#include "weapons/Helper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace brisal {

Transform* Helper::FindDeepChild(const Transform& parent, std::string_view name) {
    for (Transform* c : parent.children())
        if (c->object().name() == name) return c;
    // Runs only when no direct child matches, so a direct child wins over a deeper node.
    for (Transform* c : parent.children())
        if (Transform* found = FindDeepChild(*c, name)) return found;
    return nullptr;
}

bool Helper::IsObjectInLineOfSight(const Vec3& source, const Vec3& destination, const Vec3& direction,
                                   float tolerance) {
    const Vec3 to = destination - source;
    const float a = glm::length(to), b = glm::length(direction);
    if (!(a > 0) || !(b > 0)) return false;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(to / a, direction / b), -1.f, 1.f);
    return glm::degrees(std::acos(c)) < tolerance;
}

}  // namespace brisal
