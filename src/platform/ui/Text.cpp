/*
 * Keeps a layout in screen pixels and rebuilds it only when one of its inputs differs from the
 * remembered ones. Draw runs the same check first, so a change made after the layout pass still
 * shows. Alignment and colour are applied while drawing and need no new layout. Decoded text is
 * cached separately, so a resize or a new font does not decode again.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"

namespace brisal {

namespace {
// Sizes become whole pixels using the vertical scale, and at least 1: size 10 at 1.25 pixels per
// unit is 12.5, rounded to 13.
int PixelSize(float size, Vec2 unit) {
    return std::max(1, static_cast<int>(std::lround(size * unit.y)));
}

// Covers the numeric and boolean settings that shape the layout; text and font name are compared
// directly. A new setting that affects layout has to be added here, or changing it would leave the
// old layout in place.
std::size_t HashSettings(const Text& t) {
    std::size_t h = std::hash<float>{}(t.fontSize);
    for (std::size_t v :
         {std::hash<bool>{}(t.wrap), std::hash<bool>{}(t.bestFit), std::hash<float>{}(t.minSize),
          std::hash<float>{}(t.maxSize), std::hash<float>{}(t.lineSpacing)})
        h = h * 31 + v;
    return h;
}
}  // namespace

const std::string& Text::FontName() const {
    static const std::string regular = FontLibrary::kDefaultFont, boldFace = FontLibrary::kDefaultBoldFont;
    if (!font.empty()) return font;
    return bold ? boldFace : regular;
}

void Text::LayoutAt(const Font& f, float size, const UiPlacement& p, TextLayoutResult& out) const {
    TextLayout::Layout(f, decoded_, static_cast<float>(PixelSize(size, p.pixelsPerUnit)), p.rect.width, wrap,
                       lineSpacing, out);
}

float Text::BestFitSize(const Font& f, const UiPlacement& p) const {
    // The search runs over whole sizes, with the low end at least 1 and the high end never below
    // the low one.
    int lo = static_cast<int>(std::floor(std::max(1.f, minSize)));
    int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), maxSize)));
    auto fits = [&](int size) {
        TextLayoutResult& r = fitTrial_;
        LayoutAt(f, static_cast<float>(size), p, r);
        // Half a pixel of slack keeps rounding from rejecting a size that fits. Width is checked
        // too, because unwrapped lines can be wider than the rectangle.
        bool ok = r.height <= p.rect.height + 0.5f;
        for (const auto& line : r.lines) ok = ok && line.width <= p.rect.width + 0.5f;
        return ok;
    };
    if (fits(hi)) return static_cast<float>(hi);
    while (lo < hi) {  // the largest size that fits, or minSize
        // Rounding up is what ends the search: with lo 20 and hi 21, rounding down would try 20
        // again and again once it fits. Halving relies on smaller sizes fitting whenever a larger
        // one does.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<float>(lo);
}

void Text::OnUiLayout(const UiPlacement& p, FontLibrary& fonts) {
    const std::size_t settings = HashSettings(*this);
    if (text == cachedText_ && FontName() == cachedFont_ && p.rect.size() == cachedSize_ &&
        p.pixelsPerUnit == cachedUnit_ && settings == cachedSettings_)
        return;
    // This has to run before cachedText_ is overwritten, as the comparison decides whether
    // decoded_ is stale.
    if (text != cachedText_) TextLayout::DecodeUtf8(text, decoded_);
    cachedText_ = text;
    cachedFont_ = FontName();
    cachedSize_ = p.rect.size();
    cachedUnit_ = p.pixelsPerUnit;
    cachedSettings_ = settings;
    const Font& f = *fonts.Get(cachedFont_);
    usedSize_ = bestFit ? BestFitSize(f, p) : fontSize;
    LayoutAt(f, usedSize_, p, layout_);
}

void Text::Draw(UiDrawContext& ctx, const UiPlacement& p) {
    OnUiLayout(p, ctx.fonts);
    const Color c = FinalColor(ctx.alpha);
    if (c.w <= 0.f || layout_.lines.empty()) return;
    const Font& f = *ctx.fonts.Get(cachedFont_);
    const float px = layout_.pixelSize;
    GlyphAtlas& atlas = ctx.fonts.Atlas(cachedFont_, static_cast<int>(px));

    // The enum lists three columns per row, so LowerCenter, number 7, gives column 1 and row 2.
    // Reordering it would break this.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // With height 100 and a layout of 60, middle alignment starts 20 below the top. Text taller
    // than the rectangle makes this negative, and middle alignment then overflows equally at both
    // ends.
    const float spare = p.rect.height - layout_.height;
    const float top = p.rect.yMax() - (row == 0 ? 0.f : row == 1 ? spare * 0.5f : spare);
    float baseline = std::round(top - f.Ascent(px));
    for (const TextLine& line : layout_.lines) {
        const float spareX = p.rect.width - line.width;
        float pen = std::round(p.rect.x + (column == 0 ? 0.f : column == 1 ? spareX * 0.5f : spareX));
        for (size_t i = 0; i < line.text.size(); ++i) {
            const char32_t cp = line.text[i];
            if (!f.IsLoaded()) {
                if (cp != U' ') {  // the stand-in draws a box per letter
                    UiBatch& b = ctx.list.BatchFor(nullptr, 0, ctx.clip);
                    ctx.list.AddQuad(
                        b, {pen + px * 0.05f, baseline, f.Advance(cp, px) * 0.8f, f.Ascent(px) * 0.9f}, {},
                        {}, c);
                }
            } else if (const AtlasGlyph& g = atlas.Glyph(cp); g.page >= 0) {
                UiBatch& b = ctx.list.BatchFor(atlas.Page(g.page), 0, ctx.clip);
                ctx.list.AddQuad(b, {pen + g.offset.x, baseline + g.offset.y, g.size.x, g.size.y}, g.uvMin,
                                 g.uvMax, c);
            }
            pen += f.Advance(cp, px) + (i + 1 < line.text.size() ? f.Kerning(cp, line.text[i + 1], px) : 0.f);
        }
        baseline -= layout_.lineHeight;
    }
}

}  // namespace brisal
