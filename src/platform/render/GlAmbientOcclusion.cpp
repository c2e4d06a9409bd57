/*
 * Darkens the scene colour inside one camera's viewport with three full-screen triangles: raw
 * occlusion from depth and normals, a blur, and a full-size pass that multiplies the result onto
 * the colour. The first two run at half size and hand on each texel's view depth, which the last
 * one needs to keep object edges sharp. The target must already hold the drawn scene, and
 * projection must be the one it was drawn with, since positions are rebuilt from depth through its
 * inverse. Programs, noise texture and kernels live in the object and are reused from run to run.
 */
#include "platform/render/GlAmbientOcclusion.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlTexture.h"
#include "platform/render/SsaoKernel.h"

namespace brisal {

GlAmbientOcclusion::GlAmbientOcclusion(const std::function<std::string(std::string_view)>& source,
                                       const GlProgramCache* cache)
    : ssao_("ssao", source("fullscreen.vert"), source("ssao.frag"), cache),
      blur_("ssao blur", source("fullscreen.vert"), source("blur.frag"), cache),
      apply_("ssao apply", source("fullscreen.vert"), source("aoapply.frag"), cache) {
    // The shader picks a noise texel by the fragment's coordinates & 3, so the pattern repeats
    // every four occlusion texels, the same span the blur averages over.
    const std::vector<unsigned char> noise = MakeSsaoNoise();
    noise_ = MakeGlTexture(kRgba8, 4, 4, GL_NEAREST, GL_REPEAT, noise.data());
}

GlAmbientOcclusion::~GlAmbientOcclusion() {
    if (noise_) glDeleteTextures(1, &noise_);
}

namespace {

void ViewportAndScissor(const PixelRect& r) {
    glViewport(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    glScissor(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
}

// Row r of a column-major matrix.
Vec4 Row(const Mat4& m, int r) {
    return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
}

}  // namespace

void GlAmbientOcclusion::Run(GlSceneTarget& target, const PixelRect& viewport, const Mat4& projection,
                             const AmbientOcclusionSettings& settings, float strength, GLuint emptyVao) {
    // If one of the three programs failed to build, the pass returns before touching any GL state
    // and the colour stays as it was drawn.
    if (!Valid()) return;
    const int samples = AoSamples(settings.sampleCount);
    // A kernel is built once per sample count and then kept. The shader's array holds 32 vectors,
    // so samples must not exceed that.
    auto [it, added] = kernels_.try_emplace(samples);
    if (added) {
        for (const Vec3& v : MakeSsaoKernel(samples)) it->second.insert(it->second.end(), {v.x, v.y, v.z});
    }
    const Vec2 targetSize(float(target.Width()), float(target.Height()));
    const Vec4 viewportVec(viewport.x, viewport.y, viewport.width, viewport.height);
    // The occlusion texels that stand for the viewport's pixels (texel i for scene pixel 2i).
    const int x0 = int(viewport.x) / 2, y0 = int(viewport.y) / 2;
    // Halving the last covered pixel gives the last texel, inclusive. A viewport at x 0 and 101
    // wide gives 100 / 2 = 50, so texels 0..50, and those 51 are also AoWidth for a target 101
    // wide. The max keeps one texel when the viewport is empty.
    const int x1 = std::max(x0, (int(viewport.x + viewport.width) - 1) / 2);
    const int y1 = std::max(y0, (int(viewport.y + viewport.height) - 1) / 2);
    const PixelRect half{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    const Vec2 aoSize(float(target.AoWidth()), float(target.AoHeight()));
    const Vec4 halfVec(half.x, half.y, half.width, half.height);
    const Mat4 inverse = glm::inverse(projection);

    // Depth test, depth writes and culling are still off on return, so later drawing must set what
    // it needs. An empty vertex array is enough because the vertex shader makes its corners from
    // gl_VertexID.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);

    target.BindAo(0);
    ViewportAndScissor(half);
    ssao_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.DepthTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.NormalTexture());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glUniform1i(ssao_.Uniform("uDepth"), 0);
    glUniform1i(ssao_.Uniform("uNormal"), 1);
    glUniform1i(ssao_.Uniform("uNoise"), 2);
    glUniformMatrix4fv(ssao_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUniformMatrix4fv(ssao_.Uniform("uInverseProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    // The count is in vectors, not floats: 16 samples read 48 floats.
    glUniform3fv(ssao_.Uniform("uKernel"), samples, it->second.data());
    glUniform1i(ssao_.Uniform("uSamples"), samples);
    glUniform1f(ssao_.Uniform("uRadius"), settings.radius);
    glUniform1f(ssao_.Uniform("uIntensity"), settings.intensity * strength);
    glUniform4fv(ssao_.Uniform("uViewport"), 1, glm::value_ptr(viewportVec));
    glUniform2i(ssao_.Uniform("uLastTexel"), target.Width() - 1, target.Height() - 1);
    glUniform1f(ssao_.Uniform("uStep"), 2.f);
    // View depth needs only z and w of the unprojected point, hence two rows of the inverse. The
    // apply pass gets the same rows, so the depths it compares are worked out alike.
    glUniform4fv(ssao_.Uniform("uDepthRowZ"), 1, glm::value_ptr(Row(inverse, 2)));
    glUniform4fv(ssao_.Uniform("uDepthRowW"), 1, glm::value_ptr(Row(inverse, 3)));
    glDrawArrays(GL_TRIANGLES, 0, 3);

    target.BindAo(1);
    blur_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.AoTexture(0));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.AoDepthTexture());
    // Unit 0 stays active from here, and the apply pass relies on that when it binds its occlusion
    // texture.
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(blur_.Uniform("uAo"), 0);
    glUniform1i(blur_.Uniform("uAoDepth"), 1);
    glUniform2fv(blur_.Uniform("uTargetSize"), 1, glm::value_ptr(aoSize));
    glUniform4fv(blur_.Uniform("uViewport"), 1, glm::value_ptr(halfVec));
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // The depth texture is read here, so the framebuffer must not have it attached.
    target.BindColorOnly();
    ViewportAndScissor(viewport);
    apply_.Use();
    glBindTexture(GL_TEXTURE_2D, target.AoTexture(1));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.DepthTexture());
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(apply_.Uniform("uAo"), 0);
    glUniform1i(apply_.Uniform("uDepth"), 1);
    glUniform4fv(apply_.Uniform("uViewport"), 1, glm::value_ptr(viewportVec));
    glUniform2fv(apply_.Uniform("uTargetSize"), 1, glm::value_ptr(targetSize));
    glUniform4fv(apply_.Uniform("uDepthRowZ"), 1, glm::value_ptr(Row(inverse, 2)));
    glUniform4fv(apply_.Uniform("uDepthRowW"), 1, glm::value_ptr(Row(inverse, 3)));
    glUniform4i(apply_.Uniform("uAoRect"), x0, y0, x1, y1);
    glEnable(GL_BLEND);
    // Source times destination: a colour of 0.8 under an occlusion value of 0.5 becomes 0.4. The
    // shader writes alpha 1, so the target's alpha is kept.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
}

}  // namespace brisal
