/*
 * Collects a frame's triangles into batches in drawing order. BatchFor picks where triangles go,
 * and the adders append to the batch it returned.
 */
#include "platform/ui/UiDrawList.h"

namespace brisal {

// Only the last batch is compared, because joining an earlier one would change the drawing order.
// The reference holds until the next call, which may grow the vector and move the batches.
UiBatch& UiDrawList::BatchFor(const std::shared_ptr<const UiTextureImage>& image,
                              std::uint32_t externalTexture, const UiRect* clip) {
    const bool clipped = clip != nullptr;
    const UiRect clipRect = clip ? *clip : UiRect{};
    if (used_ > 0) {
        UiBatch& last = batches_[used_ - 1];
        if (last.image == image && last.externalTexture == externalTexture && last.clip == clipped &&
            (!clipped || last.clipRect == clipRect))
            return last;
    }
    if (used_ == batches_.size()) batches_.emplace_back();
    UiBatch& batch = batches_[used_++];
    batch.image = image;
    batch.externalTexture = externalTexture;
    batch.clip = clipped;
    batch.clipRect = clipRect;
    // A reused slot still holds an earlier frame's vertices; clear() drops them but keeps their
    // capacity.
    batch.vertices.clear();
    return batch;
}

void UiDrawList::AddTriangle(UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    batch.vertices.push_back(a);
    batch.vertices.push_back(b);
    batch.vertices.push_back(c);
}

void UiDrawList::AddQuad(UiBatch& batch, const UiRect& r, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    const UiVertex v00{{r.x, r.y}, {uvMin.x, uvMin.y}, color};
    const UiVertex v10{{r.xMax(), r.y}, {uvMax.x, uvMin.y}, color};
    const UiVertex v11{{r.xMax(), r.yMax()}, {uvMax.x, uvMax.y}, color};
    const UiVertex v01{{r.x, r.yMax()}, {uvMin.x, uvMax.y}, color};
    // Both triangles share the v00 to v11 diagonal and wind the same way.
    AddTriangle(batch, v00, v10, v11);
    AddTriangle(batch, v00, v11, v01);
}

int UiDrawList::TriangleCount() const {
    size_t n = 0;
    for (const auto& b : batches()) n += b.vertices.size() / 3;
    return static_cast<int>(n);
}

}  // namespace brisal
