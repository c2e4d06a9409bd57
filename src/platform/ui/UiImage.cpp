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

bool UiImage::TessellationMatches(const std::vector<SpriteShape>& list, const UiRect& rect) const {
    const Tessellation& t = tessellation_;
    return t.valid && t.rect == rect && t.fillMethod == fillMethod && t.fillAmount == fillAmount &&
           t.fillOrigin == fillOrigin && t.fillClockwise == fillClockwise && t.shapes == list;
}

void UiImage::Tessellate(const std::vector<SpriteShape>& list, const UiRect& rect) {
    Tessellation& t = tessellation_;
    t.valid = true;
    t.rect = rect;
    t.fillMethod = fillMethod;
    t.fillAmount = fillAmount;
    t.fillOrigin = fillOrigin;
    t.fillClockwise = fillClockwise;
    t.shapes.assign(list.begin(), list.end());
    t.triangles.resize(list.size());
    const bool partial = fillMethod != FillMethod::None && fillAmount < 1.f;
    for (size_t i = 0; i < list.size(); ++i) {
        Triangles& tris = t.triangles[i];
        tris.clear();
        ShapeTessellator::Tessellate(list[i], rect, tris);
        if (partial) tris = ApplyFill(tris, rect, fillMethod, fillAmount, fillOrigin, fillClockwise);
    }
}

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
    if (!TessellationMatches(*list, placement.rect)) Tessellate(*list, placement.rect);
    UiBatch& batch = ctx.list.BatchFor(nullptr, 0, ctx.clip);
    for (size_t s = 0; s < list->size(); ++s) {
        const Triangles& tris = tessellation_.triangles[s];
        const Color c = base * (*list)[s].color;
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            ctx.list.AddTriangle(batch, {tris[i], {}, c}, {tris[i + 1], {}, c}, {tris[i + 2], {}, c});
    }
}

}  // namespace brisal
