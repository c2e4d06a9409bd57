#pragma once
// What a camera sees, as plain math that works without a GPU: the projection, the view from the
// camera's world matrix, the six view planes, the box-in-view test and the conversions between
// screen pixels and the world. The camera looks along its own +z, with +x right and +y up, like
// every object of the game. Screen positions are pixels with the origin at the bottom-left.

#include <array>

#include "platform/render/Geometry.h"

namespace brisal {

enum class ViewPlane { Left, Right, Bottom, Top, Near, Far };

class CameraView {
public:
    CameraView();

    // A perspective camera. fovYDegrees is the vertical field of view; the world matrix places the
    // camera (its scale is ignored). The viewport is the pixel rectangle the camera draws into.
    static CameraView Perspective(const Mat4& cameraWorld, float fovYDegrees, const PixelRect& viewport,
                                  float nearPlane, float farPlane);
    // An orthographic camera showing halfHeight world units above and below its axis.
    static CameraView Orthographic(const Mat4& cameraWorld, float halfHeight, const PixelRect& viewport,
                                   float nearPlane, float farPlane);

    const Mat4& View() const { return view_; }
    const Mat4& Projection() const { return projection_; }
    const Mat4& ViewProjection() const { return viewProjection_; }
    const Mat4& World() const { return world_; }
    const PixelRect& Viewport() const { return viewport_; }
    Vec3 Position() const { return Vec3(world_[3]); }
    Vec3 Forward() const { return glm::normalize(Vec3(world_[2])); }
    float Near() const { return near_; }
    float Far() const { return far_; }
    bool IsOrthographic() const { return orthographic_; }

    // The six planes of the view volume in world space, normals pointing inward, unit length,
    // in the order of ViewPlane.
    const std::array<Plane, 6>& Planes() const { return planes_; }
    // A box is out of view when it lies wholly behind any one plane; otherwise it counts as in view
    // (a box near a corner of the volume may be reported in view without being visible).
    bool BoxInView(const Aabb& worldBox) const { return BoxInPlanes(planes_, worldBox); }
    static bool BoxInPlanes(const std::array<Plane, 6>& planes, const Aabb& worldBox);

    // The ray from the near plane through the screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(const Vec2& screen) const;
    // Pixels of a world point; z is the distance in front of the camera along its view axis
    // (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen pixel (x, y) and z units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

    // Projection for the same camera over a different aspect ratio (render-to-texture targets).
    static Mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);

private:
    void Finish();
    Vec2 ScreenToNdc(const Vec2& screen) const;

    Mat4 world_{1.f};
    Mat4 view_{1.f};
    Mat4 projection_{1.f};
    Mat4 viewProjection_{1.f};
    Mat4 inverseViewProjection_{1.f};
    PixelRect viewport_;
    float near_ = 0.3f;
    float far_ = 1000.f;
    bool orthographic_ = false;
    std::array<Plane, 6> planes_{};
};

}  // namespace brisal
