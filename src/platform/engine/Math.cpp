/*
 * Converts between Euler degrees and quaternions, wraps angles and aims rotations. EulerToQuat and
 * QuatToEuler share one axis order, so they must change together. The functions keep no state.
 */
#include "platform/engine/Math.h"

#include <cmath>

namespace brisal {

Quat EulerToQuat(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative remainder plus 360 can round to exactly 360: -1e-6 does, and becomes 0 here.
    if (a >= 360.f) a -= 360.f;
    return a;
}

float WrapAngle180(float degrees) {
    float a = WrapAngle360(degrees);
    return a > 180.f ? a - 360.f : a;
}

Vec3 QuatToEuler(const Quat& q) {
    // Rotation matrix of R = Ry * Rx * Rz; r(i, j) is row i, column j.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int i, int j) { return m[j][i]; };
    const float sx = glm::clamp(-r(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Near x = 90 the y and z turns share an axis, so z is set to 0 and y takes both: (90, 50,
        // 20) comes back as (90, 30, 0).
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.f;
    }
    return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f || !std::isfinite(len)) return Quat(1, 0, 0, 0);
    const Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    // With up parallel to forward the cross product vanishes; a forward of (0, 1, 0) then uses +x
    // instead.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace brisal
