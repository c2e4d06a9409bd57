#pragma once
// Breaks text into lines at a pixel size: explicit line breaks, then word wrapping at spaces
// inside a width (a word longer than the width is broken between letters). Pure measurement;
// drawing the lines is the Text component's job. The forms that fill a result in place reuse its
// storage, so a label that changes every frame (a distance, a counter) lays out without the heap.

#include <string>
#include <string_view>
#include <vector>

namespace brisal {

class Font;

struct TextLine {
    std::u32string text;
    float width = 0.f;  // pixels
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float pixelSize = 0.f;
    float lineHeight = 0.f;  // pixels from one baseline to the next
    float width = 0.f;       // widest line
    float height = 0.f;      // all lines
};

class TextLayout {
public:
    // Invalid sequences become U+FFFD, so bad text in content still shows where it went wrong.
    static std::u32string DecodeUtf8(std::string_view text);
    static void DecodeUtf8(std::string_view text, std::u32string& out);
    static float Measure(const Font& font, std::u32string_view text, float pixelSize);
    static TextLayoutResult Layout(const Font& font, std::u32string_view text, float pixelSize,
                                   float maxWidth, bool wrap, float lineSpacing = 1.f);
    static void Layout(const Font& font, std::u32string_view text, float pixelSize, float maxWidth, bool wrap,
                       float lineSpacing, TextLayoutResult& out);
};

}  // namespace brisal
