#pragma once
// The drawing backend the engine talks to. GlesRenderer draws through OpenGL ES 3.0 (a window or
// an offscreen context); NullRenderer does nothing, for headless runs and tests. Everything the
// renderer draws comes in a RenderFrame; it keeps only caches of what it uploaded.

#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/QualityPresets.h"
#include "platform/render/RenderFrame.h"

namespace brisal {

// One frame's passes: shadow map, opaque items, ambient occlusion, transparent items, and the blit
// to the window with the overlay.
struct PassTimes {
    double shadow = 0, opaque = 0, occlusion = 0, transparent = 0, overlay = 0;
};

struct RenderStats {
    int itemsDrawn = 0;   // draw items that passed the view test, summed over cameras
    int itemsCulled = 0;  // draw items outside a camera's view or culling mask
    int drawCalls = 0;
    int shadowCasters = 0;
    // Filled only when the renderer times its passes (benchmarks): milliseconds on the wall clock
    // and of processor time (all the process's threads, so a software rasteriser's workers too).
    PassTimes wallMs, cpuMs;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void Render(const RenderFrame& frame) = 0;
    // Blocks until the last frame is fully drawn (benchmarks, screenshots).
    virtual void Finish() {}

    // Textures the 2D overlay and materials can use. Pixels are RGBA8, rows bottom to top.
    // The image is taken by value: a caller that hands over a temporary (or moves) copies nothing.
    virtual TextureId CreateTexture(Image image) = 0;
    virtual void UpdateTexture(TextureId id, Image image) = 0;
    // A texture a camera can draw into (CameraPass::target) and the overlay can show.
    virtual TextureId CreateRenderTexture(int width, int height) = 0;
    virtual void DestroyTexture(TextureId id) = 0;

    // The last frame as drawn to the window. Call after Render and before Window::SwapBuffers.
    virtual Image ReadPixels() = 0;
    bool SaveScreenshotPng(const std::string& path) { return ReadPixels().SavePng(path); }

    virtual void SetQuality(int presetIndex) = 0;
    virtual int Quality() const = 0;
    // The device's own choice of preset.
    virtual int DefaultQuality() const = 0;

    virtual std::string DeviceName() const = 0;
    virtual bool IsNull() const { return false; }
    virtual RenderStats LastStats() const { return {}; }
};

}  // namespace brisal
