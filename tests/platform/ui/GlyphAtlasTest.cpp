#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"

namespace brisal {
namespace {

// What one glyph's place looked like when it was first packed.
struct Placed {
    char32_t codepoint;
    AtlasGlyph glyph;
    std::vector<std::uint8_t> alpha;  // its rectangle's coverage, row by row
};

std::vector<std::uint8_t> CoverageOf(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    const UiTextureImage& page = *atlas.Page(g.page);
    const int x0 = static_cast<int>(g.uvMin.x * page.width + 0.5f),
              y0 = static_cast<int>(g.uvMin.y * page.height + 0.5f);
    std::vector<std::uint8_t> out;
    for (int y = y0; y < y0 + static_cast<int>(g.size.y); ++y)
        for (int x = x0; x < x0 + static_cast<int>(g.size.x); ++x)
            out.push_back(page.rgba[(static_cast<size_t>(y) * page.width + x) * 4 + 3]);
    return out;
}

// A title of a few big letters takes a small page; pages grow as glyphs come, up to the largest,
// and a glyph once packed keeps its place and its pixels whatever is packed after it.
TEST(GlyphAtlas, PagesGrowWithUseAndGlyphsNeverMove) {
    FontLibrary fonts(FontLibrary::DirectoryIn(BRISAL_ASSET_DIR));
    ASSERT_TRUE(fonts.Get(FontLibrary::kDefaultBoldFont)->IsLoaded()) << "the fonts are in assets/Fonts";
    for (int pixelSize : {36, 150}) {
        SCOPED_TRACE(pixelSize);
        GlyphAtlas& atlas = fonts.Atlas(FontLibrary::kDefaultBoldFont, pixelSize);
        std::vector<Placed> placed;
        auto add = [&](char32_t cp) {
            const AtlasGlyph& g = atlas.Glyph(cp);
            ASSERT_GE(g.page, 0);
            placed.push_back({cp, g, CoverageOf(atlas, g)});
        };
        for (char32_t cp : std::u32string(U"BRISAL")) add(cp);
        ASSERT_EQ(atlas.PageCount(), 1);
        const int firstSide = atlas.Page(0)->width;
        EXPECT_LT(firstSide, atlas.maxPageSide()) << "a word does not take the largest page";
        EXPECT_LE(firstSide * firstSide * 4, 1 << 20) << "a word takes at most a megabyte";

        for (char32_t cp = U'!'; cp <= U'~'; ++cp) add(cp);
        for (int i = 1; i < atlas.PageCount(); ++i) {
            EXPECT_GE(atlas.Page(i)->width, atlas.Page(i - 1)->width);
            EXPECT_LE(atlas.Page(i)->width, atlas.maxPageSide());
            EXPECT_EQ(atlas.Page(i)->width, atlas.Page(i)->height);
        }
        for (const Placed& p : placed) {
            const AtlasGlyph& now = atlas.Glyph(p.codepoint);
            EXPECT_EQ(now.page, p.glyph.page);
            EXPECT_EQ(now.uvMin, p.glyph.uvMin);
            EXPECT_EQ(now.uvMax, p.glyph.uvMax);
            EXPECT_EQ(CoverageOf(atlas, now), p.alpha) << "glyph " << static_cast<int>(p.codepoint);
        }
    }
}

}  // namespace
}  // namespace brisal
