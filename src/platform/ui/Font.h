#pragma once
// One TrueType face loaded from a file, read through stb_truetype. A face whose file is missing or
// unreadable still answers: it reports fixed-width metrics so text lays out, and rasterises
// nothing (the text renderer then draws boxes), so a missing font never stops the game.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brisal {

// A glyph's coverage bitmap, rows top to bottom; offsets from the pen position on the baseline,
// in pixels, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // bitmap's left edge relative to the pen
    int top = 0;   // bitmap's top edge above the baseline
    std::vector<std::uint8_t> alpha;
};

class Font {
public:
    // Never null; check IsLoaded. The caller logs the failure.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> Fallback(std::string name);
    ~Font();

    bool IsLoaded() const { return impl_ != nullptr; }
    const std::string& path() const { return path_; }

    // Metrics at a pixel size (the height from the highest ascender to the lowest descender).
    float Advance(char32_t codepoint, float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative: below the baseline
    float LineHeight(float pixelSize) const;

    GlyphBitmap Rasterize(char32_t codepoint, float pixelSize) const;

private:
    struct Impl;
    Font() = default;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brisal
