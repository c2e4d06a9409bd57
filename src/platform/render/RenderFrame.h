#pragma once
// Everything one frame draws, as plain records: the renderer keeps no scene of its own. The game's
// camera, mesh renderer and light components fill a RenderFrame each frame and hand it over.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/AmbientOcclusionSettings.h"
#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace brisal {

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    Mat4 world{1.f};
    std::shared_ptr<const Material> material;  // null draws with a plain white material
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;  // 0..31, matched against a camera's culling mask
};

enum class ClearMode { Color, DepthOnly, Nothing };

struct CameraPass {
    CameraView view;  // its viewport is in pixels of the target (window or render texture)
    Color clearColor{0.f, 0.f, 0.f, 1.f};
    ClearMode clear = ClearMode::Color;
    AmbientOcclusionSettings ambientOcclusion;
    std::uint32_t cullingMask = 0xffffffffu;  // bit n set: items on layer n are drawn
    TextureId target = 0;  // 0 = the window; otherwise a texture from Renderer::CreateRenderTexture
};

struct DirectionalLight {
    Vec3 direction{0.3f, -1.f, 0.5f};  // the way the light travels
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    bool shadows = true;          // drawn only when the quality preset has a shadow map
    float shadowDistance = 60.f;  // shadows are cast within this distance of the camera
};

struct Fog {
    bool enabled = false;
    Color color{0.6f, 0.7f, 0.8f, 1.f};
    float start = 30.f;  // distance from the camera where fog begins
    float end = 120.f;   // and where it is total
};

// One textured, coloured vertex of the 2D overlay, in window pixels with the origin bottom-left.
struct Vertex2D {
    Vec2 position{0.f};
    Vec2 uv{0.f};
    Color color{1.f};
};

// Triangles (three vertices each) drawn with one texture; 0 = untextured. Batches draw in order,
// alpha blended, over the 3D picture.
struct OverlayBatch {
    TextureId texture = 0;
    std::vector<Vertex2D> vertices;
    bool clip = false;  // when set, only pixels inside clipRect are drawn (scroll views)
    PixelRect clipRect;
};

struct RenderFrame {
    int width = 0;  // the window's drawable size in pixels
    int height = 0;
    // Drawn in order, except that cameras with a render-texture target are all drawn first so the
    // window's cameras and the overlay can show them.
    std::vector<CameraPass> cameras;
    std::vector<DrawItem> items;
    DirectionalLight light;
    Color ambient{0.35f, 0.38f, 0.45f, 1.f};
    Fog fog;
    std::vector<OverlayBatch> overlay;
    // Batches of earlier frames, kept for their vertex storage: AddOverlayBatch hands them out
    // again, so a steady interface draws without allocating.
    std::vector<OverlayBatch> overlaySpare;

    // Empties the frame for the next one, keeping the lists' storage.
    void Reset() {
        width = height = 0;
        cameras.clear();
        items.clear();
        light = DirectionalLight();
        ambient = Color{0.35f, 0.38f, 0.45f, 1.f};
        fog = Fog();
        for (OverlayBatch& b : overlay) overlaySpare.push_back(std::move(b));
        overlay.clear();
    }
    // A new, empty overlay batch at the end of the overlay, on a spare one's storage when there is one.
    OverlayBatch& AddOverlayBatch() {
        if (overlaySpare.empty()) return overlay.emplace_back();
        OverlayBatch& b = overlay.emplace_back(std::move(overlaySpare.back()));
        overlaySpare.pop_back();
        b.vertices.clear();
        b.texture = 0;
        b.clip = false;
        b.clipRect = PixelRect();
        return b;
    }
};

}  // namespace brisal
