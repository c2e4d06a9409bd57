#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/ui/ShapeTessellator.h"
#include "platform/ui/SpriteLibrary.h"

namespace brisal {

namespace {

const std::vector<SpriteShape>& PlainRect() {
    static const std::vector<SpriteShape> rect{SpriteShape{}};
    return rect;
}

Triangles ApplyFill(const Triangles& tris, const UiRect& r, FillMethod method, float amount, int origin,
                    bool clockwise) {
    if (method == FillMethod::None || amount >= 1.f) return tris;
    if (amount <= 0.f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == 1 ? ShapeTessellator::Clip(tris, {{{-1.f, 0.f}, -(r.xMax() - r.width * amount)}})
                               : ShapeTessellator::Clip(tris, {{{1.f, 0.f}, r.x + r.width * amount}});
        case FillMethod::Vertical:
            return origin == 1
                       ? ShapeTessellator::Clip(tris, {{{0.f, -1.f}, -(r.yMax() - r.height * amount)}})
                       : ShapeTessellator::Clip(tris, {{{0.f, 1.f}, r.y + r.height * amount}});
        case FillMethod::Radial: {
            const float start = 90.f * std::clamp(origin, 0, 3);
            const float sweep = 360.f * amount;
            return clockwise
                       ? ShapeTessellator::ClipSector(tris, r.center(), start, start + sweep)
                       : ShapeTessellator::ClipSector(tris, r.center(), start + 360.f - sweep, start + 360.f);
        }
        case FillMethod::None:
            break;
    }
    return tris;
}

}  // namespace

void UiImage::Draw(UiDrawContext& ctx, const UiPlacement& placement) {
    const std::vector<SpriteShape>* list = &PlainRect();
    std::shared_ptr<const UiSprite> named;
    if (!shapes.empty()) {
        list = &shapes;
    } else if (!sprite.empty()) {
        named = ctx.sprites.Get(sprite);
        list = named ? &named->shapes : &SpriteLibrary::Placeholder().shapes;
    }
    const Color base = FinalColor(ctx.alpha);
    if (base.w <= 0.f) return;
    UiBatch& batch = ctx.list.BatchFor(nullptr, 0, ctx.clip);
    Triangles tris;
    for (const SpriteShape& shape : *list) {
        tris.clear();
        ShapeTessellator::Tessellate(shape, placement.rect, tris);
        const bool partial = fillMethod != FillMethod::None && fillAmount < 1.f;
        const Triangles clipped =
            partial ? ApplyFill(tris, placement.rect, fillMethod, fillAmount, fillOrigin, fillClockwise)
                    : Triangles{};
        const Triangles& filled = partial ? clipped : tris;
        const Color c = base * shape.color;
        for (size_t i = 0; i + 2 < filled.size(); i += 3)
            ctx.list.AddTriangle(batch, {filled[i], {}, c}, {filled[i + 1], {}, c}, {filled[i + 2], {}, c});
    }
}

}  // namespace brisal
