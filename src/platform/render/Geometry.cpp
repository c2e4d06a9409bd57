#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace brisal {

Aabb Aabb::Transformed(const Mat4& m) const {
    // Each output axis takes the smaller and larger of every matrix term times the box's extent.
    Aabb out;
    out.min = out.max = Vec3(m[3]);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const float a = m[column][row] * min[column];
            const float b = m[column][row] * max[column];
            out.min[row] += std::min(a, b);
            out.max[row] += std::max(a, b);
        }
    }
    return out;
}

}  // namespace brisal
