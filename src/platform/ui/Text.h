#pragma once
// A graphic showing a string in a TrueType font (DejaVu Sans by default, or its bold face), at a
// size in canvas units, aligned in its rectangle horizontally and vertically, wrapped at word
// boundaries to the rectangle's width unless wrap is off. With bestFit the size shrinks (between
// minSize and maxSize) until the text fits the rectangle.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiEnumCodec.h"

namespace brisal {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct UiEnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> kNames[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct JsonCodec<TextAnchor> : UiEnumCodec<TextAnchor> {};

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // a font name in the font folder; empty: DejaVuSans (or its bold face)
    bool bold = false;
    float fontSize = 36.f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    float minSize = 10.f;
    float maxSize = 72.f;
    float lineSpacing = 1.f;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& FontName() const;

    // From the last layout pass.
    const TextLayoutResult& layout() const { return layout_; }
    int LineCount() const { return static_cast<int>(layout_.lines.size()); }
    // The size in canvas units the text was laid out at (bestFit may shrink it).
    float UsedFontSize() const { return usedSize_; }

    void OnUiLayout(const UiPlacement& placement, FontLibrary& fonts) override;
    void Draw(UiDrawContext& ctx, const UiPlacement& placement) override;

private:
    void LayoutAt(const Font& f, float size, const UiPlacement& p, TextLayoutResult& out) const;
    float BestFitSize(const Font& f, const UiPlacement& p) const;

    TextLayoutResult layout_;
    mutable TextLayoutResult fitTrial_;  // best fit's trial layouts, storage kept between changes
    float usedSize_ = 0.f;
    // What the cached layout was made from.
    std::string cachedText_, cachedFont_;
    std::u32string decoded_;
    Vec2 cachedSize_{-1.f}, cachedUnit_{-1.f};
    std::size_t cachedSettings_ = 0;
};

}  // namespace brisal
