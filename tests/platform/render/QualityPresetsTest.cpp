/*
 * Pins down the quality ladder and the ambient occlusion sampling without needing a GPU. The
 * preset tests read one shared table by index, and one of them goes through a renderer to show
 * that a bad index ends on the same clamped entry there. The kernel test stands apart and meets
 * the presets only in the sample count enum, which also supplies the occlusion caps.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/AmbientOcclusionSettings.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/QualityPresets.h"
#include "platform/render/SsaoKernel.h"

namespace brisal {
namespace {

TEST(QualityPresetsTest, SixNamedPresetsGrowInCost) {
    const std::vector<std::string> expected = {"Lowest", "Low", "Poor", "Medium", "High", "Highest"};
    EXPECT_EQ(QualityPresets::Names(), expected);
    EXPECT_EQ(QualityPresets::Get(0).shadowMapSize, 0);
    EXPECT_EQ(QualityPresets::Get(0).effectStrength, 0.f);
    // Starts at 1 because each preset is compared with the one below it. Equal neighbours pass, so
    // the ladder may stay level but must not fall; that shadows are on at the top is checked
    // separately below.
    for (int i = 1; i < QualityPresets::Count(); ++i) {
        EXPECT_GE(QualityPresets::Get(i).shadowMapSize, QualityPresets::Get(i - 1).shadowMapSize);
        EXPECT_GE(QualityPresets::Get(i).renderScale, QualityPresets::Get(i - 1).renderScale);
        EXPECT_GE(QualityPresets::Get(i).occlusionSampleCap, QualityPresets::Get(i - 1).occlusionSampleCap);
        EXPECT_EQ(QualityPresets::Get(i).index, i);
    }
    EXPECT_GT(QualityPresets::Get(5).shadowMapSize, 0);
    EXPECT_LT(QualityPresets::Get(0).renderScale, 1.f) << "the cheapest draws the 3D picture smaller";
    EXPECT_EQ(QualityPresets::Get(2).occlusionSampleCap, -1) << "occlusion starts at Medium";
    EXPECT_EQ(QualityPresets::Get(5).occlusionSampleCap, int(AoSampleCount::High));
}

TEST(QualityPresetsTest, OutOfRangeIndexIsClampedWithAWarning) {
    LogCapture log;
    EXPECT_EQ(QualityPresets::Get(9).index, 5);
    EXPECT_EQ(QualityPresets::Get(-1).index, 0);
    EXPECT_TRUE(log.Contains("Quality preset 9 does not exist; using 5 (Highest)"));
    NullRenderer renderer;
    renderer.SetQuality(42);
    EXPECT_EQ(renderer.Quality(), 5);
}

TEST(QualityPresetsTest, DeviceDefaults) {
    // The full renderer string and the bare name below must reach the same entry, index 3, so the
    // version details cannot decide the choice.
    EXPECT_EQ(QualityPresets::DefaultForRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"), 3);
    EXPECT_EQ(QualityPresets::Get(QualityPresets::DefaultForRenderer("llvmpipe")).name, "Medium");
    EXPECT_EQ(QualityPresets::DefaultForRenderer("Mali-T720"), 2);
    EXPECT_EQ(QualityPresets::DefaultForRenderer("AMD Radeon RX 6600"), 4);
}

TEST(SsaoKernelTest, SamplesLieInTheUnitHemisphereForEveryCount) {
    for (AoSampleCount count :
         {AoSampleCount::Lowest, AoSampleCount::Low, AoSampleCount::Medium, AoSampleCount::High}) {
        const auto kernel = MakeSsaoKernel(AoSamples(count));
        ASSERT_EQ(int(kernel.size()), AoSamples(count));
        for (const Vec3& v : kernel) {
            // Zero is refused too, so no sample may lie in the surface plane itself. The length
            // check leaves 1e-5 for float rounding.
            EXPECT_GT(v.z, 0.f);
            EXPECT_LE(glm::length(v), 1.f + 1e-5f);
        }
    }
    EXPECT_EQ(AoSamples(AoSampleCount::Lowest), 4);
    EXPECT_EQ(AoSamples(AoSampleCount::High), 32);
}

}  // namespace
}  // namespace brisal
