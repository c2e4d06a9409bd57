#pragma once
// The OpenGL ES 3.0 renderer. Create it while a context is current (after a Window with
// HasContext(), or an OffscreenGlContext) and destroy it before that context goes away.
//
// Per frame it draws, for each camera: the shadow map of the directional light (when the quality
// preset has one), the opaque items instanced by mesh and material into the scene buffers at the
// preset's render scale, nearest runs first so hidden pixels fail the depth test before shading,
// ambient occlusion when the camera has it on, then transparent items back to front. The window's
// picture is stretched to the drawable size and the 2D overlay drawn on top. Shader programs are
// built the first time a frame needs them, and textures uploaded then too.

#include <map>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace brisal {

struct GlesRendererOptions {
    // Replaces built-in shader sources by name ("lit.frag", "ssao.frag", ...): a way round a
    // driver's quirk, and how tests check the fallback for a shader that does not compile.
    std::map<std::string, std::string, std::less<>> shaderOverrides;
    int quality = -1;  // preset index; -1 = the device's default
    // Where linked program binaries are kept between launches; empty = compile every launch.
    std::string programCacheDir;
    // Waits for the GPU after each pass and reports their times in LastStats() (benchmarks only:
    // the waits cost the overlap between passes).
    bool timePasses = false;
};

class GlesRenderer final : public Renderer {
public:
    explicit GlesRenderer(const GlesRendererOptions& options = {});
    ~GlesRenderer() override;

    // False when no GL context was current at construction (then nothing is ever drawn).
    bool Valid() const;

    void Render(const RenderFrame& frame) override;
    void Finish() override;
    TextureId CreateTexture(Image image) override;
    void UpdateTexture(TextureId id, Image image) override;
    TextureId CreateRenderTexture(int width, int height) override;
    void DestroyTexture(TextureId id) override;
    Image ReadPixels() override;
    void SetQuality(int presetIndex) override;
    int Quality() const override;
    int DefaultQuality() const override;
    std::string DeviceName() const override;
    RenderStats LastStats() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brisal
