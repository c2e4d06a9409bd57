/*
 * Loads a face into memory and answers metric and bitmap queries by scaling its font units to the
 * asked pixel size. Everything hangs on impl_: Load sets it only after the file was read and
 * parsed, and each query tests it first, falling back to fixed fractions of the pixel size or an
 * empty bitmap. Nothing is cached here, so each call to Rasterize renders the glyph again.
 */
#include "platform/ui/Font.h"

#include <filesystem>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace brisal {

namespace {
// Fixed-width stand-in metrics, as fractions of the pixel size.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = -0.2f;
// Far above any face the game ships or finds on a system (a full CJK face is some 20 MB).
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;

// The whole file in one read, sized from the disk; empty for anything that is not a regular file
// of a plausible size.
std::vector<unsigned char> ReadFontFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query, an empty file and an oversized one end here, before any memory is
    // reserved for the contents.
    if (ec || size == 0 || size > kMaxFontBytes) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A short read counts as a failure, so a partly filled buffer never reaches the parser.
    if (!in || in.gcount() != static_cast<std::streamsize>(data.size())) return {};
    return data;
}
}  // namespace

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes inside info instead of copying them, so they
    // must stay unchanged for as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    // Maps the span from ascent to descent onto pixelSize: with ascent 1500 and descent -500, a
    // size of 20 gives 0.01 pixels per font unit.
    float Scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    auto impl = std::make_unique<Impl>();
    impl->data = ReadFontFile(path);
    if (impl->data.empty()) return font;
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.empty() || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset))
        return font;
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Moving the pointer leaves the Impl where it is, so info still points at valid data. The
    // earlier returns skip this line and leave the font reporting itself as not loaded.
    font->impl_ = std::move(impl);
    return font;
}

std::shared_ptr<Font> Font::Fallback(std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = std::move(name);
    return font;
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
    if (!impl_) return codepoint == U' ' ? pixelSize * kFallbackAdvance * 0.5f : pixelSize * kFallbackAdvance;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * impl_->Scale(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    if (!impl_) return 0.f;
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) *
           impl_->Scale(pixelSize);
}

float Font::Ascent(float pixelSize) const {
    return impl_ ? impl_->ascent * impl_->Scale(pixelSize) : pixelSize * kFallbackAscent;
}

float Font::Descent(float pixelSize) const {
    return impl_ ? impl_->descent * impl_->Scale(pixelSize) : pixelSize * kFallbackDescent;
}

float Font::LineHeight(float pixelSize) const {
    if (!impl_) return pixelSize * (kFallbackAscent - kFallbackDescent);
    // Descent is negative, so subtracting it adds the part below the baseline. Ascent 1500,
    // descent -500 and gap 200 at size 20 give 22 pixels.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(pixelSize);
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float pixelSize) const {
    GlyphBitmap g;
    if (!impl_) return g;
    const float scale = impl_->Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    // stb_truetype's box has y growing downward from the baseline, while top is measured upward. A
    // box from y0 = -12 to y1 = 3 is 15 high with its top 12 above the baseline.
    g.top = -y0;
    // Glyphs without ink, such as a space, come back fully empty, with the offsets cleared as
    // well.
    if (g.width <= 0 || g.height <= 0) return GlyphBitmap{};
    g.alpha.resize(static_cast<size_t>(g.width) * g.height);
    stbtt_MakeCodepointBitmap(&impl_->info, g.alpha.data(), g.width, g.height, g.width, scale, scale,
                              static_cast<int>(codepoint));
    return g;
}

}  // namespace brisal
