#pragma once
// The engine's vector types and the angle conventions the game relies on:
// +x right, +y up, +z forward; Euler angles in degrees applied z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brisal {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Rotation whose +z points along forward, with +y as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Wraps an angle in degrees into [0, 360).
float WrapAngle360(float degrees);
// Signed angle in (-180, 180].
float WrapAngle180(float degrees);
bool IsFinite(const Vec3& v);

}  // namespace brisal
