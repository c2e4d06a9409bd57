#pragma once
// What the UI draws in one frame: batches of screen-space triangles, each with one texture and an
// optional clip rectangle, in drawing order. The renderer's 2D overlay takes these through
// UiOverlayAdapter; tests and benchmarks read them directly.
//
// A batch's texture is either nothing (plain colour), a CPU-side RGBA image the UI owns (the glyph
// atlas) or a texture the renderer made (a raw image showing a camera's render target).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiRect.h"

namespace brisal {

struct UiVertex {
    Vec2 position{0.f};  // pixels, origin bottom-left
    Vec2 uv{0.f};
    Color color{1.f};
};

// An RGBA8 picture the UI draws from; rows bottom to top. The version grows whenever pixels
// change, so the renderer knows to upload it again.
struct UiTextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
};

struct UiBatch {
    std::shared_ptr<const UiTextureImage> image;  // CPU-side texture, or
    std::uint32_t externalTexture = 0;            // a renderer texture id; both empty: untextured
    std::vector<UiVertex> vertices;               // three per triangle
    bool clip = false;
    UiRect clipRect;
};

class UiDrawList {
public:
    // Empties the list but keeps its batches' storage, so a frame like the last allocates nothing.
    void Clear() { used_ = 0; }
    // The batch the next triangles go to: the last one if its state matches, else a new one.
    UiBatch& BatchFor(const std::shared_ptr<const UiTextureImage>& image, std::uint32_t externalTexture,
                      const UiRect* clip);
    void AddTriangle(UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // An axis-aligned quad with uvs from uvMin to uvMax.
    void AddQuad(UiBatch& batch, const UiRect& r, Vec2 uvMin, Vec2 uvMax, const Color& color);

    std::span<const UiBatch> batches() const { return {batches_.data(), used_}; }
    int TriangleCount() const;

private:
    std::vector<UiBatch> batches_;  // the first used_ are this frame's; the rest wait for reuse
    size_t used_ = 0;
};

}  // namespace brisal
