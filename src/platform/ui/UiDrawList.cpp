#include "platform/ui/UiDrawList.h"

namespace brisal {

UiBatch& UiDrawList::BatchFor(const std::shared_ptr<const UiTextureImage>& image,
                              std::uint32_t externalTexture, const UiRect* clip) {
    UiBatch wanted;
    wanted.image = image;
    wanted.externalTexture = externalTexture;
    wanted.clip = clip != nullptr;
    if (clip) wanted.clipRect = *clip;
    if (!batches_.empty() && batches_.back().SameState(wanted)) return batches_.back();
    batches_.push_back(std::move(wanted));
    return batches_.back();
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
    AddTriangle(batch, v00, v10, v11);
    AddTriangle(batch, v00, v11, v01);
}

int UiDrawList::TriangleCount() const {
    size_t n = 0;
    for (const auto& b : batches_) n += b.vertices.size() / 3;
    return static_cast<int>(n);
}

}  // namespace brisal
