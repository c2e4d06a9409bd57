/*
 * Derives a camera's matrices and planes once, then answers queries from them. Perspective and
 * Orthographic fill in the placement, viewport, clip distances and projection, then call Finish,
 * which computes the rest and so must come last. Screen queries go from pixels to normalised
 * device coordinates, -1 to 1 across the viewport, then through the inverse view-projection matrix
 * to the world; WorldToScreenPoint runs the other way.
 */
#include "platform/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace brisal {
namespace {

// The camera's rigid placement: its rotation and position without any scale of its object.
Mat4 RigidPart(const Mat4& world) {
    Mat4 rigid(1.f);
    // Each column is one axis, so dividing by its length removes the scale; a column scaled to
    // zero falls back to the matching world axis rather than dividing by zero.
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 v(world[axis]);
        const float length = glm::length(v);
        rigid[axis] = Vec4(length > 0.f ? v / length : Vec3(axis == 0, axis == 1, axis == 2), 0.f);
    }
    rigid[3] = world[3];
    return rigid;
}

// glm indexes by column first, so a row is gathered across the four columns.
Vec4 Row(const Mat4& m, int i) {
    return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
}

Plane MakePlane(const Vec4& p) {
    const float length = glm::length(Vec3(p));
    if (length <= 0.f) return Plane{};
    // Dividing w by the same length makes signed distances come out in world units.
    return Plane{Vec3(p) / length, p.w / length};
}

float SafeAspect(const PixelRect& viewport) {
    return viewport.height > 0.f && viewport.width > 0.f ? viewport.width / viewport.height : 1.f;
}

}  // namespace

CameraView::CameraView() {
    Finish();
}

Mat4 CameraView::PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float fov = std::clamp(fovYDegrees, 0.01f, 179.f) * kDeg2Rad;
    return glm::perspectiveLH_NO(fov, aspect > 0.f ? aspect : 1.f, nearPlane, farPlane);
}

CameraView CameraView::Perspective(const Mat4& cameraWorld, float fovYDegrees, const PixelRect& viewport,
                                   float nearPlane, float farPlane) {
    CameraView c;
    c.world_ = RigidPart(cameraWorld);
    c.viewport_ = viewport;
    c.near_ = std::max(nearPlane, 1e-4f);
    c.far_ = std::max(farPlane, c.near_ + 1e-3f);
    c.projection_ = PerspectiveMatrix(fovYDegrees, SafeAspect(viewport), c.near_, c.far_);
    c.Finish();
    return c;
}

CameraView CameraView::Orthographic(const Mat4& cameraWorld, float halfHeight, const PixelRect& viewport,
                                    float nearPlane, float farPlane) {
    CameraView c;
    c.world_ = RigidPart(cameraWorld);
    c.viewport_ = viewport;
    c.orthographic_ = true;
    // Near may be zero or negative here, as an orthographic projection does not divide by depth.
    c.near_ = nearPlane;
    c.far_ = std::max(farPlane, nearPlane + 1e-3f);
    const float h = std::max(halfHeight, 1e-4f);
    const float w = h * SafeAspect(viewport);
    c.projection_ = glm::orthoLH_NO(-w, w, -h, h, c.near_, c.far_);
    c.Finish();
    return c;
}

void CameraView::Finish() {
    view_ = glm::inverse(world_);
    viewProjection_ = projection_ * view_;
    inverseViewProjection_ = glm::inverse(viewProjection_);
    // Gribb-Hartmann: each plane is the last row of the clip matrix plus or minus another row.
    const Vec4 r0 = Row(viewProjection_, 0), r1 = Row(viewProjection_, 1);
    const Vec4 r2 = Row(viewProjection_, 2), r3 = Row(viewProjection_, 3);
    // A point is inside the left plane when clip x >= -w, so r3 + r0 is non-negative there and the
    // normal points inward. Near uses r3 + r2 because both projections map depth to -1..1.
    planes_[int(ViewPlane::Left)] = MakePlane(r3 + r0);
    planes_[int(ViewPlane::Right)] = MakePlane(r3 - r0);
    planes_[int(ViewPlane::Bottom)] = MakePlane(r3 + r1);
    planes_[int(ViewPlane::Top)] = MakePlane(r3 - r1);
    planes_[int(ViewPlane::Near)] = MakePlane(r3 + r2);
    planes_[int(ViewPlane::Far)] = MakePlane(r3 - r2);
}

bool CameraView::BoxInPlanes(const std::array<Plane, 6>& planes, const Aabb& box) {
    for (const Plane& plane : planes) {
        // The corner farthest along the plane's normal; if even it is behind, the whole box is.
        const Vec3 farthest(plane.normal.x >= 0.f ? box.max.x : box.min.x,
                            plane.normal.y >= 0.f ? box.max.y : box.min.y,
                            plane.normal.z >= 0.f ? box.max.z : box.min.z);
        if (plane.SignedDistance(farthest) < 0.f) return false;
    }
    return true;
}

Vec2 CameraView::ScreenToNdc(const Vec2& screen) const {
    const float w = viewport_.width > 0.f ? viewport_.width : 1.f;
    const float h = viewport_.height > 0.f ? viewport_.height : 1.f;
    // With a viewport starting at x 960 and 960 wide, pixel 960 gives -1 and pixel 1440 gives 0.
    return Vec2((screen.x - viewport_.x) / w * 2.f - 1.f, (screen.y - viewport_.y) / h * 2.f - 1.f);
}

Ray CameraView::ScreenPointToRay(const Vec2& screen) const {
    const Vec2 ndc = ScreenToNdc(screen);
    Vec4 nearPoint = inverseViewProjection_ * Vec4(ndc, -1.f, 1.f);
    Vec4 farPoint = inverseViewProjection_ * Vec4(ndc, 1.f, 1.f);
    // Dividing by w undoes the perspective, which the inverse matrix leaves in the result.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const Vec3 direction = Vec3(farPoint) - Vec3(nearPoint);
    const float length = glm::length(direction);
    return Ray{Vec3(nearPoint), length > 0.f ? direction / length : Forward()};
}

Vec3 CameraView::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 clip = viewProjection_ * Vec4(world, 1.f);
    const float depth = (view_ * Vec4(world, 1.f)).z;
    // In perspective w is the view depth, so it is negative behind the camera and the pixel comes
    // out mirrored; callers must check z. The substitute avoids dividing by zero in the camera's
    // own plane.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const Vec2 ndc = Vec2(clip) / w;
    return Vec3(viewport_.x + (ndc.x + 1.f) * 0.5f * viewport_.width,
                viewport_.y + (ndc.y + 1.f) * 0.5f * viewport_.height, depth);
}

Vec3 CameraView::ScreenToWorldPoint(const Vec3& screen) const {
    // Points on the near and far planes under the pixel; view depth runs linearly between them.
    const Vec2 ndc = ScreenToNdc(Vec2(screen));
    Vec4 nearPoint = inverseViewProjection_ * Vec4(ndc, -1.f, 1.f);
    Vec4 farPoint = inverseViewProjection_ * Vec4(ndc, 1.f, 1.f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // With near 1 and far 101, z 51 gives t 0.5, midway between the points. A z outside the clip
    // range extrapolates along the same line.
    const float t = (screen.z - near_) / (far_ - near_);
    return glm::mix(Vec3(nearPoint), Vec3(farPoint), t);
}

}  // namespace brisal
