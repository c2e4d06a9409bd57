#pragma once
// The directional light's shadow map (internal to the GLES renderer): a depth texture sampled
// with hardware comparison, plus the light's view of the scene around the camera.

#include <GLES3/gl3.h>

#include "platform/render/CameraView.h"

namespace brisal {

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    void Resize(int size);
    int Size() const { return size_; }
    void Bind() const;
    GLuint Texture() const { return depth_; }

    // The light's orthographic view over the part of the camera's volume within shadowDistance.
    // Its centre snaps to whole shadow texels so that shadows do not crawl when the camera moves.
    static CameraView FitLight(const CameraView& camera, const Vec3& lightDirection, float shadowDistance,
                               int mapSize);

private:
    void Release();
    int size_ = 0;
    GLuint depth_ = 0;
    GLuint fbo_ = 0;
};

}  // namespace brisal
