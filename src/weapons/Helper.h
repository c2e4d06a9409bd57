#pragma once
// Small lookups the weapons and enemies share: a node anywhere below a parent by name, and whether
// a target lies within an angle of a direction.

#include <string_view>

#include "platform/engine/Math.h"

namespace brisal {

class Transform;

struct Helper {
    // The direct child of that name if there is one, else the first match in each child's subtree
    // in child order, depth first; null when there is none.
    static Transform* FindDeepChild(const Transform& parent, std::string_view name);
    // True when the angle in degrees between (destination - source) and direction is below
    // tolerance. A zero-length side never counts as in sight.
    static bool IsObjectInLineOfSight(const Vec3& source, const Vec3& destination, const Vec3& direction,
                                      float tolerance);
};

}  // namespace brisal
