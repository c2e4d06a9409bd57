/*
 * Follows text from UTF-8 decoding through line breaking and fitting to the triangles in the draw
 * list. Tests set fields on a label, run layout, and then read either the layout's figures or the
 * vertices built from it. Expected widths are measured with the same font at size 36 instead of
 * being written down, so the wrapping cases hold whatever the font's exact advances are. One test
 * points the font library at a folder without fonts to check the fallback.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace brisal::testing {
namespace {

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // The size of 36 must match the one used for measuring widths, or the wrapping limits would
    // not fit the text.
    Text* MakeText(const std::string& s, Vec2 size = {400, 200}) {
        Text* t = MakeWidget<Text>("Label", canvas, {0, 0}, size);
        t->text = s;
        t->fontSize = 36;
        return t;
    }
    float Width(const std::u32string& s) {
        return TextLayout::Measure(*ui->fonts().Get("DejaVuSans"), s, 36);
    }
    // Every vertex the text drew, as the horizontal extent.
    std::pair<float, float> DrawnExtent() {
        ui->BuildDrawList();
        // The start values lie outside any screen position, so the first vertex replaces both. If
        // nothing is drawn, the low end stays above the high end.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& b : ui->drawList().batches())
            for (const auto& v : b.vertices) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
        return {lo, hi};
    }
    Object* canvas = nullptr;
};

TEST_F(TextTest, WrapsAtWordsWithTheRealFont) {
    ASSERT_TRUE(ui->fonts().Get("DejaVuSans")->IsLoaded()) << "the game's fonts are in assets/Fonts";
    struct Case {
        const char* text;
        float width;
        bool wrap;
        int lines;
    };
    // One unit more or less than two words decides between two lines and three. The blank line
    // between two newlines counts, ten letters at three to a line need four lines, and empty text
    // still has one.
    const Case cases[] = {
        {"aaa aaa aaa", Width(U"aaa aaa") + 1, true, 2},
        {"aaa aaa aaa", Width(U"aaa aaa") - 1, true, 3},
        {"aaa bbb ccc", Width(U"aaa") - 1, false, 1},
        {"one\ntwo\n\nfour", 1000, true, 4},
        {"WWWWWWWWWW", Width(U"WWW") + 1, true, 4},  // a word wider than the box breaks between letters
        {"", 400, true, 1},
    };
    Text* t = MakeText("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t->text = c.text;
        t->wrap = c.wrap;
        t->GetComponent<RectTransform>()->sizeDelta.x = c.width;
        ui->Layout();
        EXPECT_EQ(t->LineCount(), c.lines);
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(TextTest, LaysOutInScreenPixelsOfTheCanvasScale) {
    Text* t = MakeText("Coins");
    ui->SetScreenSize({960, 540});
    // Half the reference screen in each direction gives a scale of 0.5, so size 36 becomes 18
    // pixels.
    ui->Layout();
    EXPECT_FLOAT_EQ(t->layout().pixelSize, 18.f);
    EXPECT_NEAR(t->layout().width, Width(U"Coins") / 2, 1.f);
}

TEST_F(TextTest, AlignsLinesInsideTheRectangle) {
    Text* t = MakeText("Score");
    // The 400 by 200 label is centred at (960, 540), so its left edge is at 760 and its right edge
    // at 1160.
    const UiRect r = {760, 440, 400, 200};
    t->alignment = TextAnchor::MiddleLeft;
    ui->Layout();
    auto [leftLo, leftHi] = DrawnExtent();
    EXPECT_NEAR(leftLo, r.x, 4.f);
    t->alignment = TextAnchor::MiddleRight;
    ui->Layout();
    auto [rightLo, rightHi] = DrawnExtent();
    EXPECT_NEAR(rightHi, r.xMax(), 4.f);
    // Alignment may move the line but must not change its width.
    EXPECT_NEAR(rightHi - rightLo, leftHi - leftLo, 1.f);
}

TEST_F(TextTest, DrawsGlyphsFromTheAtlas) {
    MakeText("Hi");
    ui->Layout();
    ui->BuildDrawList();
    ASSERT_EQ(ui->drawList().batches().size(), 1u);
    const UiBatch& b = ui->drawList().batches()[0];
    ASSERT_TRUE(b.image);
    // Each quad is two triangles of three vertices, so two letters make 12.
    EXPECT_EQ(b.vertices.size(), 12u) << "two quads";
    int covered = 0;
    // Starts at the fourth byte and steps by four to read only the alpha of each RGBA pixel.
    for (size_t i = 3; i < b.image->rgba.size(); i += 4) covered += b.image->rgba[i] > 0;
    EXPECT_GT(covered, 50);
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    Text* t = MakeText("A rather long line of text for a small box", {300, 60});
    t->bestFit = true;
    t->minSize = 10;
    t->maxSize = 60;
    ui->Layout();
    EXPECT_LT(t->UsedFontSize(), 60.f);
    EXPECT_GE(t->UsedFontSize(), 10.f);
    // The box is 60 high; the extra half pixel allows for rounding.
    EXPECT_LE(t->layout().height, 60.f + 0.5f);
}

TEST_F(TextTest, MissingFontIsOneErrorAndTextStillLaysOutAsBoxes) {
    ui->fonts().SetDirectory(assetDir_ + "/no-fonts-here");
    Text* t = MakeText("abcd");
    Frames(3);
    EXPECT_EQ(t->LineCount(), 1);
    // Without a font each letter advances 0.6 of the font size, so four letters take 86.4 pixels.
    EXPECT_FLOAT_EQ(t->layout().width, 4 * 0.6f * 36);
    EXPECT_EQ(log_.Errors().size(), 1u);
    EXPECT_TRUE(log_.ContainsSubstring("UI font \"DejaVuSans\" could not be loaded"));
    ASSERT_FALSE(ui->drawList().batches().empty());
    EXPECT_FALSE(ui->drawList().batches()[0].image) << "plain boxes, no atlas";
    EXPECT_EQ(ui->drawList().TriangleCount(), 8);
}

TEST_F(TextTest, DecodesUtf8AndMarksBrokenBytes) {
    EXPECT_EQ(TextLayout::DecodeUtf8("x\xC3\xBC\xE2\x82\xAC"), U"x\u00FC\u20AC");
    // The literal is split because a hex escape would otherwise take the b as another digit.
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xFF"
                                     "b"),
              U"a\uFFFDb");
    // A three-byte sequence cut short gives one replacement mark for each leftover byte.
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace brisal::testing
