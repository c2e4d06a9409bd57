#pragma once
// Hands the UI's draw list to the renderer's 2D overlay: uploads the UI's CPU-side textures (glyph
// atlas pages) when they change and turns each UI batch into an overlay batch.
//
//   adapter.Append(ui.drawList(), frame);   // after the engine stepped, before Render

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"

namespace brisal {

class Renderer;

class UiOverlayAdapter {
public:
    explicit UiOverlayAdapter(Renderer& renderer) : renderer_(renderer) {}
    ~UiOverlayAdapter();
    UiOverlayAdapter(const UiOverlayAdapter&) = delete;
    UiOverlayAdapter& operator=(const UiOverlayAdapter&) = delete;

    // Adds the list's batches to the frame's overlay, on the storage of earlier frames' batches.
    void Append(const UiDrawList& list, RenderFrame& frame);

private:
    struct Uploaded {
        std::weak_ptr<const UiTextureImage> image;
        TextureId id = 0;
        std::uint64_t version = 0;
    };
    TextureId TextureFor(const std::shared_ptr<const UiTextureImage>& image);
    void DropExpired();

    Renderer& renderer_;
    std::unordered_map<const UiTextureImage*, Uploaded> uploaded_;
};

}  // namespace brisal
