#pragma once
// The buffers one camera draws its scene into (internal to the GLES renderer): colour, view
// normals and depth as textures, so the occlusion pass can read them, plus the occlusion buffers.
// The window's cameras share one target at the render scale; each render texture has its own.

#include <GLES3/gl3.h>

namespace brisal {

class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // (Re)allocates at this size; nothing happens when the size is unchanged.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Colour, normals and depth: the opaque geometry pass.
    void BindGeometry() const;
    // Colour and depth only: transparent items are drawn here.
    void BindColor() const;
    // Colour alone, so the occlusion pass can read the depth texture while it writes colour.
    void BindColorOnly();
    // The occlusion buffers at half the target's size in each direction, allocated on first use:
    // 0 = raw occlusion, with the view depth of each texel's scene pixel beside it (the float's
    // bits, so no float target is needed); 1 = the blurred occlusion (0..255) with that depth.
    void BindAo(int index);
    int AoWidth() const { return (width_ + 1) / 2; }
    int AoHeight() const { return (height_ + 1) / 2; }

    GLuint ColorTexture() const { return color_; }
    GLuint NormalTexture() const { return normal_; }
    GLuint DepthTexture() const { return depth_; }
    GLuint AoTexture(int index) const { return ao_[index]; }
    GLuint AoDepthTexture() const { return aoDepth_; }
    GLuint ColorFramebuffer() const { return colorFbo_; }

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    GLuint color_ = 0, normal_ = 0, depth_ = 0;
    GLuint geometryFbo_ = 0, colorFbo_ = 0, colorOnlyFbo_ = 0;
    GLuint ao_[2] = {0, 0};
    GLuint aoDepth_ = 0;
    GLuint aoFbo_[2] = {0, 0};
};

}  // namespace brisal
