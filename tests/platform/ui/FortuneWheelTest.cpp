// The prize wheel: winners drawn in proportion to the weights (a chi-square bound over many seeded
// draws), the spin that slows down, ticks and pays once, the second spin refused, and weights that
// leave nothing to draw from refused as content.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/ui/FortuneWheel.h"

namespace brisal::testing {
namespace {

class FortuneWheelTest : public EngineTest {
protected:
    // Sector i carries the value (i + 1) * 100 and a callback that records both its index and the
    // value it is handed, so weights {100, 200} make sectors worth 100 and 200. The callbacks
    // capture the fixture, so a wheel must not pay after the fixture is gone. One frame runs
    // before the wheel is handed over.
    FortuneWheel* MakeWheel(const std::vector<int>& weights) {
        Object* o = engine().CreateObject("Wheel");
        FortuneWheel* wheel = o->AddComponent<FortuneWheel>();
        for (std::size_t i = 0; i < weights.size(); ++i)
            wheel->sectors.push_back({int(i + 1) * 100, weights[i], [this, i](int value) {
                                          paid.push_back(int(i));
                                          paidValue = value;
                                      }});
        wheel->spinSeconds = 2.f;
        Frames(1);
        return wheel;
    }
    std::vector<int> paid;
    int paidValue = 0;
};

TEST_F(FortuneWheelTest, WinnersFollowTheWeights) {
    const std::vector<int> weights = {100, 200, 50, 650, 0};
    FortuneWheel* wheel = MakeWheel(weights);
    // A fixed seed repeats the same draws in each run, so the statistical bound below cannot fail
    // now and then.
    Random::Seed(20270104);
    constexpr int kDraws = 20000;
    std::array<int, 5> counts{};
    for (int i = 0; i < kDraws; ++i) {
        // Integers up to 2^24 fit a float exactly and the divisor is a power of two, so no draw is
        // rounded.
        const int pick = wheel->PickSector(static_cast<float>(Random::Range(0, 1 << 24)) / float(1 << 24));
        // Stops before a pick of -1 would turn into a huge index.
        ASSERT_GE(pick, 0);
        ++counts[std::size_t(pick)];
    }
    EXPECT_EQ(counts[4], 0) << "a weight of 0 never wins";
    double chi2 = 0;
    // The weights sum to 1000, so the expected counts are 2000, 4000, 1000 and 13000. The fifth
    // sector stays out because its expected count of 0 would be a divisor.
    for (std::size_t i = 0; i < 4; ++i) {
        const double expected = kDraws * weights[i] / 1000.0;
        chi2 += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    // Three degrees of freedom: above 16.27 one seed in a thousand.
    EXPECT_LT(chi2, 16.27) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
    EXPECT_EQ(wheel->PickSector(0.f), 0);
    // The top of the range lands in the last sector with a weight, not in the empty one after it.
    EXPECT_EQ(wheel->PickSector(0.9999f), 3);
}

TEST_F(FortuneWheelTest, ASpinSlowsDownTicksAndPaysOnceUnderThePointer) {
    FortuneWheel* wheel = MakeWheel({100, 100, 100, 100, 100, 100, 100, 100});
    int ticks = 0;
    wheel->onTick.Connect([&ticks] { ++ticks; });
    Random::Seed(7);
    ASSERT_TRUE(wheel->Spin());
    EXPECT_FALSE(wheel->Spin()) << "a second press while spinning";
    std::vector<float> steps;
    float last = wheel->Rotation();
    // 200 frames of 0.02 s give 4 s, twice the spin time, so a wheel that never stops ends the
    // loop and fails the assertion after it.
    for (int i = 0; i < 200 && wheel->IsSpinning(); ++i) {
        Frames(1, 0.02f);
        steps.push_back(wheel->Rotation() - last);
        last = wheel->Rotation();
    }
    ASSERT_FALSE(wheel->IsSpinning());
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], wheel->WinningSector());
    EXPECT_EQ(paidValue, (wheel->WinningSector() + 1) * 100);
    // The last step may cover only part of a frame, so the one before it is compared.
    EXPECT_GT(steps.front(), 5 * steps[steps.size() - 2]) << "the wheel slows down visibly";
    EXPECT_GE(ticks, 5 * 8) << "a tick for each sector edge of five turns";
    // The pointer (the top, angle 0) lies inside the winning sector.
    const float sweep = 45.f;
    // Turns the rotation back into an angle on the wheel itself: 1890 degrees leaves 90, 720 - 90
    // = 630 leaves 270, and 270 / 45 is sector 6.
    const float under = std::fmod(720.f - std::fmod(wheel->Rotation(), 360.f), 360.f);
    EXPECT_EQ(static_cast<int>(under / sweep), wheel->WinningSector());
    EXPECT_FALSE(wheel->Spin()) << "a wheel spins once";
    Frames(30);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(FortuneWheelTest, WeightsWithNothingToDrawFromAreAContentError) {
    for (const std::vector<int>& weights :
         {std::vector<int>{0, 0, 0}, std::vector<int>{-5, 0, -100}, std::vector<int>{}}) {
        // The log and payouts are emptied for each case, so an error from the previous weights
        // cannot satisfy the check.
        log_.Clear();
        paid.clear();
        FortuneWheel* wheel = MakeWheel(weights);
        EXPECT_FALSE(wheel->CanSpin());
        EXPECT_FALSE(log_.Errors().empty());
        EXPECT_FALSE(wheel->Spin());
        Frames(200);
        EXPECT_TRUE(paid.empty());
        EXPECT_EQ(wheel->PickSector(0.5f), -1);
    }
    FortuneWheel* mixed = MakeWheel({-50, 100});
    EXPECT_TRUE(mixed->CanSpin());
    EXPECT_EQ(mixed->PickSector(0.f), 1) << "a weight below 0 counts as 0";
}

}  // namespace
}  // namespace brisal::testing
