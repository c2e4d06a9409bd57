/*
 * Checks the ranges of Random, its repeatability from a seed, and the mappings UniformInt and
 * UniformFloat. Random draws from shared state, so each test that uses it seeds first. The mapping
 * test uses engines of its own and runs only where libstdc++ supplies the distributions to compare
 * with.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

namespace brisal {
namespace {

TEST(Random, IntegerUpperBoundIsExclusiveFloatBoundsInclusive) {
    Random::Seed(1);
    std::set<int> seen;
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

// The spelled-out mappings draw what libstdc++'s distributions draw, number for number, so the
// desktop's levels are what they were and the browser build (libc++) lays the same ones.
#ifdef __GLIBCXX__
TEST(Random, MappingsMatchTheDesktopLibrarysDistributions) {
    struct IntCase {
        int lo, hi;
    };
    // The last two cases span all 2^32 values, where hi - lo overflows an int, and 2^31 + 2
    // values, which do not divide 2^32 evenly. Both engines start from one seed, so a draw too
    // many on either side breaks the later comparisons.
    for (const IntCase c :
         {IntCase{0, 0}, IntCase{0, 1}, IntCase{0, 2}, IntCase{-5, 5}, IntCase{0, 255}, IntCase{7, 1000003},
          IntCase{0, 0x7fffffff}, IntCase{-0x7fffffff - 1, 0x7fffffff}, IntCase{-0x40000000, 0x40000001}}) {
        std::mt19937 ours(99u), theirs(99u);
        std::uniform_int_distribution<int> d(c.lo, c.hi);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(UniformInt(ours, c.lo, c.hi), d(theirs)) << c.lo << ".." << c.hi;
    }
    struct FloatCase {
        float lo, hi;
    };
    // Between 3.5 and 3.5000005 lie only two float steps, so rounding at the bounds decides most
    // results.
    for (const FloatCase c :
         {FloatCase{0.f, 1.f}, FloatCase{-1.f, 1.f}, FloatCase{3.5f, 3.5000005f}, FloatCase{-1000.f, 1e6f}}) {
        std::mt19937 ours(7u), theirs(7u);
        std::uniform_real_distribution<float> d(c.lo, c.hi);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(UniformFloat(ours, c.lo, c.hi), d(theirs)) << c.lo << ".." << c.hi;
    }
}
#endif

}  // namespace
}  // namespace brisal
