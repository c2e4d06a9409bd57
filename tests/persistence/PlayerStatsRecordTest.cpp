// The statistics record: the travel counters' whole units, what a stored record missing a counter
// or holding a bad one reads as, a damaged record, erasing, and a run that is paused or quit
// keeping what it counted.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../goals/GoalsFixture.h"
#include "persistence/LifetimeRecords.h"
#include "persistence/SaveDataManager.h"
#include "platform/storage/StorageModule.h"

namespace brisal::testing {
namespace {

using PlayerStatsRecordTest = GoalsTest;

// Checks how travel becomes whole units and how the statistics record survives storing, damage,
// erasing and a relaunch. The travel tests work on a bare PlayerStatsData, where the part of a
// step not yet counted waits in distanceAccumulator. The record tests change counters in the
// running game, store them, relaunch and read them again through stats().
TEST(PlayerStatsTravel, DistanceIsCountedInWholeUnitsRoundedHalfToEven) {
    struct Case {
        const char* name;
        std::vector<float> steps;
        int total;
        float left;
    };
    // Nothing is counted until the accumulator reaches one, so 0.9 waits although it would round
    // to 1. Three steps of 0.4 make 1.2, which counts 1 and leaves 0.2. 1.5 counts 2 and leaves
    // -0.5, a debt the next steps pay off first.
    const Case cases[] = {
        {"0.4 a step counts on the third", {0.4f, 0.4f, 0.4f}, 1, 0.2f},
        {"1.5 counts 2", {1.5f}, 2, -0.5f},
        {"2.5 counts 2", {2.5f}, 2, 0.5f},
        {"below one counts nothing", {0.9f}, 0, 0.9f},
        {"a bad step counts nothing", {NAN, -3.f, INFINITY}, 0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerStatsData d;
        for (float step : c.steps) d.addTravelDistance(step, false, false);
        EXPECT_EQ(d.totalDistance.Value(), c.total);
        EXPECT_EQ(d.totalDistanceNoSloMo.Value(), c.total);
        EXPECT_NEAR(d.distanceAccumulator, c.left, 1e-5f);
    }
}

// The second argument marks slow motion, the third boost. A single slow step wipes the whole 503,
// not just its own 2 units, while the total goes on to 3 + 2 = 5.
TEST(PlayerStatsTravel, SlowMotionZeroesTheNoSlowMotionDistanceAndBoostCountsItsOwn) {
    PlayerStatsData d;
    d.totalDistanceNoSloMo._val = 500;
    d.addTravelDistance(3.f, false, true);
    EXPECT_EQ(d.totalDistanceNoSloMo.Value(), 503);
    EXPECT_EQ(d.totalDistanceWithBoost.Value(), 3);
    d.addTravelDistance(2.f, true, false);
    EXPECT_EQ(d.totalDistanceNoSloMo.Value(), 0);
    EXPECT_EQ(d.totalDistance.Value(), 5);
    EXPECT_EQ(d.totalDistanceWithBoost.Value(), 3);
}

TEST_F(PlayerStatsRecordTest, AStoredRecordMissingOrSpoilingACounterReadsZeroForIt) {
    const std::string file = Records().RecordsDirectory() + "/Player_Stats.json";
    std::ofstream(file, std::ios::trunc)
        << R"({"totalPlays": {"_val": 7}, "destroyedTurrets": {"_val": -40}, "dodgedTrees": {"_val": "many"}})";
    // Cleared after the file is spoiled, so the lines checked below come from the relaunch.
    log_.Clear();
    Relaunch();
    EXPECT_EQ(stats().data.totalPlays.Value(), 7);
    EXPECT_EQ(stats().data.destroyedTurrets.Value(), 0);
    EXPECT_EQ(stats().data.dodgedTrees.Value(), 0);
    EXPECT_EQ(stats().valueForChallengeID("ch05"), 0) << "a counter the record lacks";
    EXPECT_TRUE(log_.ContainsSubstring("Player_Stats: a counter was -40; it is 0 now"));
    EXPECT_TRUE(log_.ContainsSubstring("Player_Stats (saved record)"));
}

// The second Store makes the version with 3 plays the backup. Garbage then replaces the version
// with 4, so 3 is what can still be read. The star count lives in another record and must not
// change.
TEST_F(PlayerStatsRecordTest, ADamagedRecordFallsBackToItsBackupAndLosesNothingElse) {
    stats().data.totalPlays.SetValue(3);
    stats().Store();
    stats().data.totalPlays.SetValue(4);
    stats().Store();
    const int stars = progress().totalStars;
    std::ofstream(Records().RecordsDirectory() + "/Player_Stats.json", std::ios::trunc) << "\x01garbage";
    log_.Clear();
    Relaunch();
    EXPECT_EQ(stats().data.totalPlays.Value(), 3);
    EXPECT_EQ(progress().totalStars, stars);
    EXPECT_TRUE(log_.ContainsSubstring("Player_Stats"));
}

// Storing again after the erase is the point: a 12 still held in memory would be written back and
// return at the relaunch.
TEST_F(PlayerStatsRecordTest, ErasingForgetsTheCountersInMemoryToo) {
    stats().data.destroyedUFOs.SetValue(12);
    stats().Store();
    SaveDataManager::EraseAllSavedData();
    EXPECT_EQ(stats().data.destroyedUFOs.Value(), 0);
    StoreLifetimeRecords();
    Relaunch();
    EXPECT_EQ(stats().data.destroyedUFOs.Value(), 0);
}

// The counter is never stored through stats().Store() here, so only StoreLifetimeRecords can have
// carried the 5 over.
TEST_F(PlayerStatsRecordTest, WhatARunCountedOutlivesAQuitWithoutADeath) {
    stats().data.dodgedZappers.Add(5);
    StoreLifetimeRecords();  // what pausing, the background and quitting run
    Relaunch();
    EXPECT_EQ(stats().data.dodgedZappers.Value(), 5);
}

}  // namespace
}  // namespace brisal::testing
