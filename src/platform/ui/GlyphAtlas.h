#pragma once
// The glyphs of one font at one pixel size, rasterised on first use into RGBA pages (white, with
// coverage as alpha) that the UI draws text from. Pages are packed shelf by shelf; a full page
// starts a new one, so glyphs already placed never move. The first page is small and each new one
// twice the side of the last, up to a side that holds a few hundred glyphs: a title of a few big
// letters takes a small page, not the megabytes of a whole alphabet's.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiDrawList.h"

namespace brisal {

class Font;

struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space, or no font)
    Vec2 uvMin{0.f}, uvMax{0.f};
    Vec2 offset{0.f};  // bottom-left corner relative to the pen on the baseline, pixels
    Vec2 size{0.f};    // pixels
};

class GlyphAtlas {
public:
    GlyphAtlas(std::shared_ptr<const Font> font, int pixelSize);

    const AtlasGlyph& Glyph(char32_t codepoint);
    const std::shared_ptr<UiTextureImage>& Page(int index) const {
        return pages_[static_cast<size_t>(index)];
    }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int pixelSize() const { return pixelSize_; }
    // The side of the largest page this atlas makes.
    int maxPageSide() const { return maxSide_; }

private:
    bool Allocate(int w, int h, int& outX, int& outY);
    void NewPage();

    std::shared_ptr<const Font> font_;
    int pixelSize_;
    int maxSide_;
    int side_ = 0;  // of the page being filled
    std::vector<std::shared_ptr<UiTextureImage>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
};

}  // namespace brisal
