/*
 * Turns UTF-8 into code points, and code points into measured lines. Layout splits the text at
 * line breaks and spaces and hands the words to LineBreaker, which decides where a line ends and
 * writes over the lines already in the result. A paragraph has to be closed with Flush before the
 * next begins. The line count is known only after the last one, so leftover lines are cut off and
 * the totals worked out at the end.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace brisal {

namespace {
// Advances summed as floats can land a hair above the width they should equal; without this slack
// such a word would wrap.
constexpr float kWidthTolerance = 0.01f;

// The paragraph wrapper: fills lines word by word, writing into the lines already there (and
// their text's storage) before it adds any.
class LineBreaker {
public:
    LineBreaker(const Font& font, float px, float maxWidth, bool wrap, std::vector<TextLine>& lines)
        : font_(font),
          px_(px),
          maxWidth_(maxWidth),
          wrap_(wrap),
          lines_(lines),
          space_(font.Advance(U' ', px)) {}

    void AddWord(std::u32string_view word) {
        const float w = TextLayout::Measure(font_, word, px_);
        const float joined = started_ ? width_ + space_ + w : w;
        // With a width of 100, a line at 60, a space of 5 and a word of 35, joined is 100 and
        // fits; a word of 36 moves to a new line.
        if (!wrap_ || joined <= maxWidth_ + kWidthTolerance) return Append(word, joined);
        if (started_ && !Line().empty()) Flush();
        if (w <= maxWidth_ + kWidthTolerance) return Append(word, w);
        BreakLongWord(word);
    }
    void Flush() {
        Line();
        lines_[used_].width = width_;
        ++used_;
        open_ = false;
        width_ = 0.f;
        started_ = false;
    }
    size_t LinesUsed() const { return used_; }

private:
    // The text of the line being filled, emptied when the line is begun.
    std::u32string& Line() {
        if (!open_) {
            if (used_ == lines_.size()) lines_.emplace_back();
            lines_[used_].text.clear();
            open_ = true;
        }
        return lines_[used_].text;
    }
    void Append(std::u32string_view word, float newWidth) {
        std::u32string& line = Line();
        if (started_) line += U' ';
        line += word;
        width_ = newWidth;
        started_ = true;
    }
    void BreakLongWord(std::u32string_view word) {
        for (char32_t c : word) {
            const float w = font_.Advance(c, px_);
            // An empty line is not flushed, so a letter wider than the line still gets placed and
            // the loop moves on even at a width of 0. The last piece stays open for the next word
            // to join.
            if (started_ && !Line().empty() && width_ + w > maxWidth_ + kWidthTolerance) Flush();
            Line() += c;
            width_ += w;
            started_ = true;
        }
    }

    const Font& font_;
    float px_, maxWidth_;
    bool wrap_;
    std::vector<TextLine>& lines_;
    float space_;
    size_t used_ = 0;
    bool open_ = false;
    float width_ = 0.f;
    bool started_ = false;
};

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void TextLayout::DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = ok && (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        // A bad sequence uses up one byte, not its full length, so the bytes after it are decoded
        // afresh: C3 41 gives U+FFFD and then A.
        i += ok ? extra + 1 : 1;
    }
}

float TextLayout::Measure(const Font& font, std::u32string_view text, float px) {
    float w = 0.f;
    for (size_t i = 0; i < text.size(); ++i) {
        w += font.Advance(text[i], px);
        if (i + 1 < text.size()) w += font.Kerning(text[i], text[i + 1], px);
    }
    return w;
}

TextLayoutResult TextLayout::Layout(const Font& font, std::u32string_view text, float px, float maxWidth,
                                    bool wrap, float lineSpacing) {
    TextLayoutResult r;
    Layout(font, text, px, maxWidth, wrap, lineSpacing, r);
    return r;
}

void TextLayout::Layout(const Font& font, std::u32string_view text, float px, float maxWidth, bool wrap,
                        float lineSpacing, TextLayoutResult& r) {
    r.pixelSize = px;
    r.lineHeight = font.LineHeight(px) * std::max(0.f, lineSpacing);
    LineBreaker breaker(font, px, std::max(0.f, maxWidth), wrap, r.lines);
    size_t start = 0;
    // Reaching start == size gives the empty stretch after a final line break its own line; empty
    // text likewise lays out as one line.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view paragraph = text.substr(start, end - start);
        size_t w = 0;
        while (w <= paragraph.size()) {
            // Two spaces in a row give an empty word between them, and AddWord still adds its
            // joining space, so the gap keeps its width.
            size_t sp = paragraph.find(U' ', w);
            if (sp == std::u32string_view::npos) sp = paragraph.size();
            breaker.AddWord(paragraph.substr(w, sp - w));
            w = sp + 1;
        }
        breaker.Flush();
        start = end + 1;
    }
    r.lines.resize(breaker.LinesUsed());
    r.width = 0.f;
    for (const auto& line : r.lines) r.width = std::max(r.width, line.width);
    r.height = r.lineHeight * static_cast<float>(r.lines.size());
}

}  // namespace brisal
