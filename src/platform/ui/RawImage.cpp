/*
 * Draws one textured quad over the placement, unless its combined alpha is zero.
 */
#include "platform/ui/RawImage.h"

namespace brisal {

void RawImage::Draw(UiDrawContext& ctx, const UiPlacement& placement) {
    const Color c = FinalColor(ctx.alpha);
    if (c.w <= 0.f) return;
    UiBatch& batch = ctx.list.BatchFor(nullptr, texture, ctx.clip);
    // uvRect's last two numbers are a size, so the far corner is a sum.
    ctx.list.AddQuad(batch, placement.rect, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                     c);
}

}  // namespace brisal
