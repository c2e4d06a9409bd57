/*
 * Creates and frees the textures and framebuffers of one scene target. Resize makes the colour,
 * normal and depth textures with two framebuffers over them; the colour-only and occlusion
 * framebuffers follow when first bound. The geometry, colour and colour-only framebuffers share
 * one colour texture, so each pass draws onto what the earlier ones left. Release drops
 * everything, so after a change of size the textures have new names and must be fetched again.
 * Resize has to come before the Bind calls.
 */
#include "platform/render/GlSceneTarget.h"

#include "platform/engine/Log.h"
#include "platform/render/GlTexture.h"

namespace brisal {
namespace {

// Checks the framebuffer bound at the moment and only logs; the caller carries on either way.
void CheckComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: {} framebuffer incomplete (0x{:x})", what, status);
}

}  // namespace

GlSceneTarget::~GlSceneTarget() {
    Release();
}

void GlSceneTarget::Release() {
    const GLuint textures[] = {color_, normal_, depth_, ao_[0], ao_[1], aoDepth_};
    const GLuint fbos[] = {geometryFbo_, colorFbo_, colorOnlyFbo_, aoFbo_[0], aoFbo_[1]};
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    // Zeroed handles make a second Release harmless and tell BindAo and BindColorOnly to build
    // theirs again at the new size.
    color_ = normal_ = depth_ = geometryFbo_ = colorFbo_ = colorOnlyFbo_ = 0;
    ao_[0] = ao_[1] = aoFbo_[0] = aoFbo_[1] = aoDepth_ = 0;
    width_ = height_ = 0;
}

void GlSceneTarget::Resize(int width, int height) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    // Sizes are raised to at least 1 and an empty target has size 0, so the first call gets past
    // this line. When it returns here no framebuffer has been bound, whereas a reallocation leaves
    // the colour one bound.
    if (width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
    color_ = MakeGlTexture(kRgba8, width, height, GL_LINEAR);
    normal_ = MakeGlTexture(kRgba8, width, height, GL_NEAREST);
    depth_ = MakeGlTexture(kDepth24, width, height, GL_NEAREST);

    glGenFramebuffers(1, &geometryFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, geometryFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, normal_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // Draw buffers are state of the framebuffer, and a new one writes to attachment 0 alone;
    // without this the normals would be dropped.
    glDrawBuffers(2, both);
    CheckComplete("scene");

    glGenFramebuffers(1, &colorFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    CheckComplete("scene colour");
}

void GlSceneTarget::BindGeometry() const {
    glBindFramebuffer(GL_FRAMEBUFFER, geometryFbo_);
}

void GlSceneTarget::BindColor() const {
    glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
}

void GlSceneTarget::BindColorOnly() {
    // Made on first use, because only the occlusion pass needs colour without depth.
    if (!colorOnlyFbo_) {
        glGenFramebuffers(1, &colorOnlyFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, colorOnlyFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        CheckComplete("scene colour only");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, colorOnlyFbo_);
}

// index must be 0 or 1. Before Resize the size would come out as (0 + 1) / 2 = 0. Buffer 1 holds
// integers, which GL cannot filter linearly, hence its nearest filter.
void GlSceneTarget::BindAo(int index) {
    if (!ao_[index]) {
        // Linear: the blur reads the raw occlusion two texels at a time.
        ao_[index] = index == 0 ? MakeGlTexture(kRed8, AoWidth(), AoHeight(), GL_LINEAR)
                                : MakeGlTexture(kRg32ui, AoWidth(), AoHeight(), GL_NEAREST);
        glGenFramebuffers(1, &aoFbo_[index]);
        glBindFramebuffer(GL_FRAMEBUFFER, aoFbo_[index]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ao_[index], 0);
        // Only the raw pass writes depth to a second attachment; the blur packs occlusion and
        // depth into the two channels of one texture.
        if (index == 0) {
            aoDepth_ = MakeGlTexture(kR32ui, AoWidth(), AoHeight(), GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, aoDepth_, 0);
            const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
            glDrawBuffers(2, both);
        }
        CheckComplete("occlusion");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, aoFbo_[index]);
}

}  // namespace brisal
