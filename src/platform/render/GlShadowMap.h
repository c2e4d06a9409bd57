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

    // Whether the shadow a box throws along direction (unit length, the way the light travels),
    // over up to length world units, can fall anywhere inside the view planes. The test is
    // conservative: false only when the whole swept volume is behind one plane, so a caster it
    // rejects can darken no pixel of that view.
    // How far along direction a box must move until it has wholly passed the receivers' box (no
    // farther than limit): beyond that its shadow falls on nothing.
    static float SweepPast(const Aabb& box, const Aabb& receivers, const Vec3& direction, float limit);
    static bool ShadowCanReach(const std::array<Plane, 6>& viewPlanes, const Aabb& box, const Vec3& direction,
                               float length);

private:
    void Release();
    int size_ = 0;
    GLuint depth_ = 0;
    GLuint fbo_ = 0;
};

}  // namespace brisal
