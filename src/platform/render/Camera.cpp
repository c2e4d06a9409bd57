/*
 * Builds a CameraView from a camera's fields, its object's transform and the current screen size.
 * Each call to View or ViewPlanes rebuilds it, so changed fields take effect at once, but a caller
 * with many tests does better to hold on to one view.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace brisal {

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Asked several times a frame: a visit of the cameras, not a list of every tagged object.
    Camera* found = nullptr;
    e->ForEachObjectOfType<Camera>([&](Camera& c) {
        if (!found && c.IsActiveAndEnabled() && c.object().tag() == "MainCamera") found = &c;
    });
    return found;
}

PixelRect Camera::PixelViewport() const {
    const RenderSystem* rs = Engine::Get().GetSystem<RenderSystem>();
    const float w = rs ? static_cast<float>(rs->screenWidth()) : 1920.f;
    const float h = rs ? static_cast<float>(rs->screenHeight()) : 1080.f;
    // At 1920x1080, a viewportRect of (0.5, 0, 0.5, 1) gives x 960 and width 960. The floor of one
    // pixel keeps the aspect ratio finite for an empty rectangle.
    return {viewportRect.x * w, viewportRect.y * h, std::max(1.f, viewportRect.z * w),
            std::max(1.f, viewportRect.w * h)};
}

CameraView Camera::View() const {
    return CameraView::Perspective(transform().localToWorld(), fieldOfView, PixelViewport(), nearClipPlane,
                                   farClipPlane);
}

const std::array<Plane, 6>& Camera::ViewPlanes() const {
    // The returned reference is to a member that the next call overwrites.
    planes_ = View().Planes();
    return planes_;
}

AoSampleCount Camera::AmbientOcclusionSampleCount() const {
    return static_cast<AoSampleCount>(std::clamp(ambientOcclusionSamples, 0, 3));
}

AmbientOcclusionSettings Camera::AmbientOcclusion() const {
    AmbientOcclusionSettings s;
    s.enabled = ambientOcclusion;
    s.sampleCount = AmbientOcclusionSampleCount();
    return s;
}

}  // namespace brisal
