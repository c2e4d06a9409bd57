/*
 * Checks that a Material maps string property names to its typed values, that a clone is
 * independent of its source, and that procedural textures come out as expected. No engine fixture
 * is needed. Where a warning is expected, a LogCapture is created before the call that should log
 * it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/ProceduralTexture.h"

namespace brisal {
namespace {

TEST(MaterialTest, GameNamedPropertiesReachTheirSlots) {
    Material m;
    const Color yellow(1.f, 0.929f, 0.f, 0.706f);
    EXPECT_TRUE(m.SetColor("_RimColor", yellow));
    EXPECT_TRUE(m.SetFloat("_RimFresnel", 0.5f));
    EXPECT_TRUE(m.SetColor("_Color", Color(0.f, 1.f, 0.f, 1.f)));
    EXPECT_TRUE(m.SetTextureOffset("_MainTex", Vec2(0.25f, 0.f)));
    EXPECT_EQ(m.RimColor(), yellow);
    EXPECT_EQ(m.GetColor("_RimColor"), yellow);
    EXPECT_FLOAT_EQ(m.RimStrength(), 0.5f);
    EXPECT_EQ(m.BaseColor(), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(m.Offset(), Vec2(0.25f, 0.f));
    EXPECT_TRUE(m.HasProperty("_RimColor"));
}

TEST(MaterialTest, UnknownPropertyWarnsAndChangesNothing) {
    LogCapture log;
    Material m;
    m.SetName("hull");
    const Material before = m;
    EXPECT_FALSE(m.SetColor("_Glow", Color(1.f)));
    EXPECT_FALSE(m.SetFloat("_RimColor", 1.f));  // a colour, not a float
    EXPECT_FALSE(m.HasProperty("_Glow"));
    EXPECT_EQ(m.BaseColor(), before.BaseColor());
    EXPECT_EQ(m.RimColor(), before.RimColor());
    EXPECT_TRUE(log.Contains("Material 'hull' has no colour property '_Glow'"));
    // One warning comes from SetColor and one from SetFloat; HasProperty adds none.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST(MaterialTest, SharedUntilCloned) {
    auto shared = std::make_shared<Material>(Color(1.f, 0.f, 0.f, 1.f));
    auto sameOne = shared;
    auto own = shared->Clone();
    shared->SetColor("_RimColor", Color(1.f));
    EXPECT_EQ(sameOne->RimColor(), Color(1.f));
    // The clone keeps its own values. This check also needs the default rim colour to differ from
    // Color(1.f).
    EXPECT_NE(own->RimColor(), Color(1.f));
    EXPECT_NE(own.get(), shared.get());
}

TEST(ProceduralTextureTest, KnownPatternsAndWhiteForAnUnknownName) {
    const Image checker = procedural::Make("checker", 8);
    ASSERT_EQ(checker.width, 8);
    EXPECT_NE(checker.PixelRgba(0, 0), checker.PixelRgba(7, 0));
    // Corners along one side differ and opposite corners match, as with an even number of squares
    // per side.
    EXPECT_EQ(checker.PixelRgba(0, 0), checker.PixelRgba(7, 7));
    const Image stripes = procedural::Make("stripes", 8);
    EXPECT_EQ(stripes.PixelRgba(0, 0), stripes.PixelRgba(0, 7));
    EXPECT_NE(stripes.PixelRgba(0, 0), stripes.PixelRgba(2, 0));
    // Two separate calls give the same bytes, so the noise must not depend on a seed that changes
    // between calls.
    EXPECT_EQ(procedural::Make("noise", 16).rgba, procedural::Make("noise", 16).rgba);

    LogCapture log;
    const Image unknown = procedural::Make("marble", 4);
    // All four bytes are 255, so the check holds whatever the channel order.
    EXPECT_EQ(unknown.PixelRgba(1, 1), 0xffffffffu);
    EXPECT_TRUE(log.Contains("Unknown procedural texture 'marble'; using white"));
}

}  // namespace
}  // namespace brisal
