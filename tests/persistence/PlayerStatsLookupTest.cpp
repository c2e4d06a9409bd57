// Challenge ids to statistics counters: a suffix after "_" reads the bare id's counter, and an id
// without a counter reads 0.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "persistence/PlayerStats.h"

namespace brisal::testing {
namespace {

using PlayerStatsLookupTest = EngineTest;

// Gives four counters different values, so a lookup that reached the wrong one would show, then
// checks each id's normalised form and its value. The id is cut at the first underscore:
// "ch07_big_one" becomes "ch07" and reads 7, while "_ch07" becomes empty and reads 0. Ids that
// match no counter, such as "ch32" or "turrets", keep their text and also read 0.
TEST_F(PlayerStatsLookupTest, ChallengeIdsReadTheirCounters) {
    PlayerStats* stats = engine().CreateObject("Stats")->AddComponent<PlayerStats>();
    stats->data.totalPlays._val = 4;
    stats->data.destroyedTurrets._val = 7;
    stats->data.totalCoins._val = 12;
    stats->data.totalRescuedElephants._val = 2;
    struct Case {
        const char* id;
        const char* normalised;
        int value;
    };
    for (const Case& c : {Case{"ch01", "ch01", 4}, Case{"ch07", "ch07", 7}, Case{"ch07_b", "ch07", 7},
                          Case{"ch07_big_one", "ch07", 7}, Case{"ch06", "ch06", 12}, Case{"ch31", "ch31", 2},
                          Case{"ch32", "ch32", 0}, Case{"ch00", "ch00", 0}, Case{"", "", 0},
                          Case{"_ch07", "", 0}, Case{"turrets", "turrets", 0}}) {
        EXPECT_EQ(PlayerStats::normalizeChallengeID(c.id), c.normalised) << c.id;
        EXPECT_EQ(stats->valueForChallengeID(c.id), c.value) << c.id;
    }
}

}  // namespace
}  // namespace brisal::testing
