/*
 * Keeps a depth-only framebuffer for one directional light and does the geometry around it. Resize
 * must run before Bind, since it creates the texture and framebuffer that Bind and Texture hand
 * out. The static functions use no GL: FitLight builds the light's view around the camera, while
 * SweepPast gives the shadow length that ShadowCanReach then tests against a camera's planes.
 */
#include "platform/render/GlShadowMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/GlTexture.h"

namespace brisal {

GlShadowMap::~GlShadowMap() {
    Release();
}

void GlShadowMap::Release() {
    if (depth_) glDeleteTextures(1, &depth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    depth_ = fbo_ = 0;
    size_ = 0;
}

void GlShadowMap::Resize(int size) {
    size = std::max(size, 1);
    // An unchanged size keeps the existing objects, so calling this for each camera is cheap.
    // Release resets size_ to 0, which is why the new size is stored after it.
    if (size == size_) return;
    Release();
    size_ = size;
    depth_ = MakeGlTexture(kDepth24, size, size, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // The framebuffer has no colour attachment, so colour writes and reads are switched off for
    // it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: shadow map framebuffer incomplete at {}x{}", size, size);
}

void GlShadowMap::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

float GlShadowMap::SweepPast(const Aabb& box, const Aabb& receivers, const Vec3& direction, float limit) {
    float length = limit;
    for (int a = 0; a < 3; ++a) {
        // Once the box's trailing side has crossed the receivers' far side on one axis, it is past.
        if (direction[a] < -1e-6f)
            length = std::min(length, (box.max[a] - receivers.min[a]) / -direction[a]);
        else if (direction[a] > 1e-6f)
            length = std::min(length, (receivers.max[a] - box.min[a]) / direction[a]);
    }
    // A box already past the receivers gives a negative distance, raised to 0 here. Falling
    // straight down, a box spanning y 4 to 6 over receivers spanning 0 to 1 needs (6 - 0) / 1 = 6
    // units.
    return std::max(length, 0.f);
}

bool GlShadowMap::ShadowCanReach(const std::array<Plane, 6>& viewPlanes, const Aabb& box,
                                 const Vec3& direction, float length) {
    for (const Plane& plane : viewPlanes) {
        const Vec3 farthest(plane.normal.x >= 0.f ? box.max.x : box.min.x,
                            plane.normal.y >= 0.f ? box.max.y : box.min.y,
                            plane.normal.z >= 0.f ? box.max.z : box.min.z);
        // The swept volume is the hull of the box and its copy moved along the light, so its
        // farthest point along the normal is the box's or the moved copy's.
        const float along = std::max(0.f, glm::dot(plane.normal, direction) * length);
        // With the farthest corner at -3 and a slope of 0.5 along the normal, a length of 4 gives
        // -3 + 2 = -1 and rejects the box; a length of 8 gives +1 and keeps it.
        if (plane.SignedDistance(farthest) + along < 0.f) return false;
    }
    return true;
}

CameraView GlShadowMap::FitLight(const CameraView& camera, const Vec3& lightDirection, float shadowDistance,
                                 int mapSize) {
    // Bounding sphere of the camera's volume cut off at the shadow distance.
    const float reach = std::clamp(shadowDistance, camera.Near() + 0.01f, camera.Far());
    const Mat4 inverse = glm::inverse(camera.ViewProjection());
    const float t = (reach - camera.Near()) / (camera.Far() - camera.Near());
    Vec3 corners[8];
    int n = 0;
    for (float x : {-1.f, 1.f}) {
        for (float y : {-1.f, 1.f}) {
            Vec4 a = inverse * Vec4(x, y, -1.f, 1.f), b = inverse * Vec4(x, y, 1.f, 1.f);
            const Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
            corners[n++] = nearPoint;
            corners[n++] = glm::mix(nearPoint, farPoint, t);
        }
    }
    Vec3 center(0.f);
    for (const Vec3& c : corners) center += c / 8.f;
    float radius = 0.f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    // Rounding up to a whole unit hides tiny changes in the radius as the camera turns; otherwise
    // the texel size, and with it the snapping grid, would keep changing.
    radius = std::ceil(std::max(radius, 0.5f));

    Vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vec3(0.f, -1.f, 0.f);
    // A light that is nearly vertical would be almost parallel to the y axis and leave the
    // rotation undefined, so z serves as up.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    const Quat rotation = LookRotation(dir, up);
    const Vec3 right = rotation * Vec3(1.f, 0.f, 0.f), lightUp = rotation * Vec3(0.f, 1.f, 0.f);
    const float texel = 2.f * radius / float(std::max(mapSize, 1));
    // With radius 20 and a 1024 map a texel is 40 / 1024 = 0.0390625 units, so a centre at 1.0
    // snaps down to 25 texels, 0.9765625.
    const float sx = std::floor(glm::dot(center, right) / texel) * texel;
    const float sy = std::floor(glm::dot(center, lightUp) / texel) * texel;
    center += right * (sx - glm::dot(center, right)) + lightUp * (sy - glm::dot(center, lightUp));

    // Casters up to this far behind the sphere (towards the light) still throw shadows into it.
    const float backReach = 60.f;
    Mat4 world = glm::mat4_cast(rotation);
    world[3] = Vec4(center - dir * (radius + backReach), 1.f);
    const PixelRect square{0.f, 0.f, float(mapSize), float(mapSize)};
    // For radius 20 the eye sits 80 units before the centre and the far plane is at 100, the
    // sphere's far side.
    return CameraView::Orthographic(world, radius, square, 0.f, 2.f * radius + backReach);
}

}  // namespace brisal
