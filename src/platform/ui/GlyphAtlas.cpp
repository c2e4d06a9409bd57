#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace brisal {

namespace {
constexpr int kPadding = 1;

constexpr int kMinPageSide = 128;
constexpr int kMaxPageSide = 2048;

// Room for a few hundred glyphs of this size per page.
int MaxPageSideFor(int pixelSize) {
    int side = 256;
    while (side < pixelSize * 12 && side < kMaxPageSide) side *= 2;
    return side;
}

// The first page holds a word or two of this size (three rows of about three glyphs each).
int FirstPageSideFor(int pixelSize, int maxSide) {
    int side = kMinPageSide;
    while (side < pixelSize * 3 && side < maxSide) side *= 2;
    return side;
}
}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int pixelSize)
    : font_(std::move(font)), pixelSize_(std::max(1, pixelSize)), maxSide_(MaxPageSideFor(pixelSize_)) {}

void GlyphAtlas::NewPage() {
    side_ = side_ == 0 ? FirstPageSideFor(pixelSize_, maxSide_) : std::min(side_ * 2, maxSide_);
    auto page = std::make_shared<UiTextureImage>();
    page->width = side_;
    page->height = side_;
    page->rgba.assign(static_cast<size_t>(side_) * side_ * 4, 0);
    for (size_t i = 0; i < page->rgba.size(); i += 4)
        page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
    pages_.push_back(std::move(page));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

bool GlyphAtlas::Allocate(int w, int h, int& outX, int& outY) {
    if (w + kPadding > maxSide_ || h + kPadding > maxSide_) return false;
    if (pages_.empty()) NewPage();
    if (shelfX_ + w + kPadding > side_) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    // A glyph that does not fit what is left starts a page (larger, until the largest) that holds it.
    while (shelfX_ + w + kPadding > side_ || shelfY_ + h + kPadding > side_) NewPage();
    outX = shelfX_;
    outY = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    AtlasGlyph& out = glyphs_[codepoint];
    const GlyphBitmap bmp = font_->Rasterize(codepoint, static_cast<float>(pixelSize_));
    int x = 0, y = 0;
    if (bmp.width <= 0 || !Allocate(bmp.width, bmp.height, x, y)) return out;
    UiTextureImage& page = *pages_.back();
    // The page's rows run bottom to top; the bitmap's top to bottom.
    for (int r = 0; r < bmp.height; ++r) {
        const int row = y + bmp.height - 1 - r;
        for (int c = 0; c < bmp.width; ++c)
            page.rgba[(static_cast<size_t>(row) * side_ + x + c) * 4 + 3] =
                bmp.alpha[static_cast<size_t>(r) * bmp.width + c];
    }
    ++page.version;
    const float inv = 1.f / static_cast<float>(side_);
    out.page = static_cast<int>(pages_.size()) - 1;
    out.uvMin = Vec2(x, y) * inv;
    out.uvMax = Vec2(x + bmp.width, y + bmp.height) * inv;
    out.offset = Vec2(bmp.left, bmp.top - bmp.height);
    out.size = Vec2(bmp.width, bmp.height);
    return out;
}

}  // namespace brisal
