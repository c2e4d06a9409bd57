/*
 * Turns UI batches into overlay batches and keeps one renderer texture per live UI image. Append
 * first frees the textures of images that are gone, then finds, creates or refreshes the texture
 * of each batch that has an image. The map holds the images weakly, so it does not keep them
 * alive, while the textures are this class's to destroy.
 */
#include "platform/ui/UiOverlayAdapter.h"

#include "platform/render/Renderer.h"

namespace brisal {

namespace {
Image ToImage(const UiTextureImage& t) {
    return Image{t.width, t.height, t.rgba};
}
}  // namespace

// The renderer must outlive the adapter, since the remaining textures are given back here.
UiOverlayAdapter::~UiOverlayAdapter() {
    for (auto& [key, u] : uploaded_) renderer_.DestroyTexture(u.id);
}

void UiOverlayAdapter::DropExpired() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (it->second.image.expired()) {
            renderer_.DestroyTexture(it->second.id);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

TextureId UiOverlayAdapter::TextureFor(const std::shared_ptr<const UiTextureImage>& image) {
    auto it = uploaded_.find(image.get());
    // The key is a bare address, which a new image can reuse after the old one dies. The weak
    // pointer tells them apart, so the new image does not get the old texture.
    if (it != uploaded_.end() && it->second.image.lock() != image) {
        renderer_.DestroyTexture(it->second.id);
        uploaded_.erase(it);
        it = uploaded_.end();
    }
    if (it == uploaded_.end()) {
        const TextureId id = renderer_.CreateTexture(ToImage(*image));
        uploaded_[image.get()] = {image, id, image->version};
        return id;
    }
    if (it->second.version != image->version) {
        renderer_.UpdateTexture(it->second.id, ToImage(*image));
        it->second.version = image->version;
    }
    return it->second.id;
}

void UiOverlayAdapter::Append(const UiDrawList& list, RenderFrame& frame) {
    DropExpired();
    for (const UiBatch& b : list.batches()) {
        OverlayBatch& o = frame.AddOverlayBatch();
        o.texture = b.image ? TextureFor(b.image) : b.externalTexture;
        o.vertices.reserve(b.vertices.size());
        for (const UiVertex& v : b.vertices) o.vertices.push_back({v.position, v.uv, v.color});
        o.clip = b.clip;
        o.clipRect = {b.clipRect.x, b.clipRect.y, b.clipRect.width, b.clipRect.height};
    }
}

}  // namespace brisal
