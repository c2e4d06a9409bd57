#pragma once
// A camera on an object: perspective with a vertical field of view, looking along the object's +z.
// Its view planes, box-in-view test and screen/world conversions work headless, against the
// screen size the render system reports.

#include <array>

#include "platform/engine/Component.h"
#include "platform/render/AmbientOcclusionSettings.h"
#include "platform/render/CameraView.h"

namespace brisal {

class Camera : public Component {
public:
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1.f};
    bool clearColor = true;  // false: keep what earlier cameras drew (depth only)
    float depth = 0;         // cameras draw in increasing depth
    unsigned cullingMask = 0xffffffffu;
    Vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
    bool ambientOcclusion = true;
    int ambientOcclusionSamples = 2;  // 0 lowest, 1 low, 2 medium, 3 high
    std::string targetTexture;        // a name the UI shows as a raw image; empty draws to the screen

    // The camera tagged "MainCamera" (active), else null.
    static Camera* main();

    CameraView View() const;
    const std::array<Plane, 6>& ViewPlanes() const;
    bool BoxInView(const Aabb& worldBox) const { return View().BoxInView(worldBox); }
    Ray ScreenPointToRay(const Vec2& screen) const { return View().ScreenPointToRay(screen); }
    Vec3 WorldToScreenPoint(const Vec3& world) const { return View().WorldToScreenPoint(world); }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const { return View().ScreenToWorldPoint(screen); }
    PixelRect PixelViewport() const;

    AoSampleCount AmbientOcclusionSampleCount() const;
    void SetAmbientOcclusionSampleCount(AoSampleCount count) {
        ambientOcclusionSamples = static_cast<int>(count);
    }
    AmbientOcclusionSettings AmbientOcclusion() const;

private:
    mutable CameraView cached_;
    mutable std::array<Plane, 6> planes_{};
};

}  // namespace brisal
