/*
 * Checks the bounds of random integer and float ranges, and that setting the seed again replays
 * the same sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

namespace brisal {
namespace {

TEST(Random, IntegerUpperBoundIsExclusiveFloatBoundsInclusive) {
    Random::Seed(1);
    std::set<int> seen;
    // 2000 draws from three values make a missed one all but impossible, so the set shows 0, 1, 2
    // and no 3.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);  // empty range answers its lower bound
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_FLOAT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(99);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Value();
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_FLOAT_EQ(Random::Value(), b);
}

}  // namespace
}  // namespace brisal
