// The stored program file is outside data: only a whole, undamaged file for the same key is used.

#include <gtest/gtest.h>

#include "platform/render/GlProgramCache.h"

namespace brisal {
namespace {

// Encodes a small program once, proves that it decodes unchanged, then offers Decode damaged
// copies or the wrong key. Each case differs from the good file in one way, so a failure points at
// the check concerned.
TEST(GlProgramCacheTest, FileRoundTripsAndEveryDamageIsRejected) {
    const std::uint64_t key = 0x1234abcd5678ef90ull;
    const std::vector<unsigned char> binary = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<unsigned char> good = GlProgramCache::Encode(key, 0x8740, binary);
    std::uint32_t format = 0;
    std::vector<unsigned char> out;
    ASSERT_TRUE(GlProgramCache::Decode(good, key, format, out));
    EXPECT_EQ(format, 0x8740u);
    EXPECT_EQ(out, binary);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::uint64_t key;
    };
    // Changes a single bit in a fresh copy, leaving the good bytes intact for the next case. An
    // exclusive-or with a non-zero value always alters the byte.
    auto flipped = [&](std::size_t at) {
        std::vector<unsigned char> b = good;
        b[at] ^= 0x40;
        return b;
    };
    const std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
    const std::vector<unsigned char> headerOnly(good.begin(), good.begin() + 32);
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"empty", {}, key},
        {"header only", headerOnly, key},
        {"cut short", truncated, key},
        {"trailing byte", longer, key},
        {"other shader or driver", good, key + 1},
        {"bad magic", flipped(0), key},
        {"binary byte flipped", flipped(good.size() - 2), key},
        {"length field changed", flipped(20), key},
    };
    for (const Case& c : cases) {
        out = {7};
        EXPECT_FALSE(GlProgramCache::Decode(c.bytes, c.key, format, out)) << c.what;
    }
}

// A key can be computed even when the cache is not enabled. It must be repeatable for equal input,
// or stored files would never be found again.
TEST(GlProgramCacheTest, KeyChangesWithDriverAndEitherSource) {
    const GlProgramCache a("", "driver A"), b("", "driver B");
    EXPECT_FALSE(a.Enabled());
    const std::uint64_t base = a.KeyFor("vertex", "fragment");
    EXPECT_EQ(base, a.KeyFor("vertex", "fragment"));
    EXPECT_NE(base, b.KeyFor("vertex", "fragment"));
    EXPECT_NE(base, a.KeyFor("vertex ", "fragment"));
    EXPECT_NE(base, a.KeyFor("vertex", "fragment "));
    // Both pairs join to "vertexfragment", so a key made from the joined text alone would be
    // equal. The boundary between the sources has to count.
    EXPECT_NE(base, a.KeyFor("vertexf", "ragment"));  // text moved across the boundary
}

}  // namespace
}  // namespace brisal
