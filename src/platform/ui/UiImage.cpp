/*
 * Draws an image as untextured triangles made from vector shapes. Draw picks the shape list,
 * checks whether the kept tessellation still fits that list, the rectangle and the fill settings,
 * and rebuilds it only when something differs. A partial fill is cut out of the finished
 * triangles, so it works the same way whatever the shape. The image's own colour is applied while
 * triangles are copied to the draw list, so fading or tinting it needs no new tessellation.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/ui/ShapeTessellator.h"
#include "platform/ui/SpriteLibrary.h"

namespace brisal {

namespace {

// One default shape, white and covering the whole box, so the image's own colour comes through. It
// is static because Draw keeps a pointer to it.
const std::vector<SpriteShape>& PlainRect() {
    static const std::vector<SpriteShape> rect{SpriteShape{}};
    return rect;
}

// Appends the part of tris a partial fill shows.
void ApplyFill(const Triangles& tris, const UiRect& r, FillMethod method, float amount, int origin,
               bool clockwise, Triangles& out) {
    if (method == FillMethod::None || amount >= 1.f) {
        out.insert(out.end(), tris.begin(), tris.end());
        return;
    }
    if (amount <= 0.f) return;
    switch (method) {
        case FillMethod::Horizontal: {
            // The far origin negates both normal and offset to keep the other side. With x 100,
            // width 200 and amount 0.25, origin 0 keeps x up to 150 and origin 1 keeps x from 250
            // on.
            const ClipPlane plane = origin == 1 ? ClipPlane{{-1.f, 0.f}, -(r.xMax() - r.width * amount)}
                                                : ClipPlane{{1.f, 0.f}, r.x + r.width * amount};
            return ShapeTessellator::Clip(tris, {&plane, 1}, out);
        }
        case FillMethod::Vertical: {
            const ClipPlane plane = origin == 1 ? ClipPlane{{0.f, -1.f}, -(r.yMax() - r.height * amount)}
                                                : ClipPlane{{0.f, 1.f}, r.y + r.height * amount};
            return ShapeTessellator::Clip(tris, {&plane, 1}, out);
        }
        case FillMethod::Radial: {
            const float start = 90.f * std::clamp(origin, 0, 3);
            const float sweep = 360.f * amount;
            // A counter-clockwise fill ends at the start angle instead, shifted by 360 to avoid
            // negative angles: origin 1 with amount 0.25 gives 90 to 180 clockwise and 360 to 450
            // otherwise.
            return clockwise ? ShapeTessellator::ClipSector(tris, r.center(), start, start + sweep, out)
                             : ShapeTessellator::ClipSector(tris, r.center(), start + 360.f - sweep,
                                                            start + 360.f, out);
        }
        case FillMethod::None:
            break;
    }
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
    if (t.triangles.size() < list.size())
        t.triangles.resize(list.size());  // never shrunk: its lists keep their room
    const bool partial = fillMethod != FillMethod::None && fillAmount < 1.f;
    // Slots past list.size() may still hold triangles of an earlier, longer list; Draw reads only
    // as many as the current list has.
    for (size_t i = 0; i < list.size(); ++i) {
        Triangles& tris = t.triangles[i];
        tris.clear();
        if (!partial) {
            ShapeTessellator::Tessellate(list[i], rect, tris);
            continue;
        }
        // The whole shape goes to a list kept for this, and the fill's part of it to the shape's own.
        t.whole.clear();
        ShapeTessellator::Tessellate(list[i], rect, t.whole);
        ApplyFill(t.whole, rect, fillMethod, fillAmount, fillOrigin, fillClockwise, tris);
    }
}

void UiImage::Draw(UiDrawContext& ctx, const UiPlacement& placement) {
    const std::vector<SpriteShape>* list = &PlainRect();
    // Held until Draw returns, because list may point into this sprite.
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
