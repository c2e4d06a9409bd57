// The three tracked slots: how a refresh fills them (star tier preferred, never two on one
// counter, a short list still fills all three, complete and invalid ones replaced), run-scoped
// against persistent counters, and completion paying its stars once.

#include <gtest/gtest.h>

#include <fstream>

#include "GoalsFixture.h"
#include "goals/ChallengeWorld.h"
#include "platform/storage/StorageModule.h"
#include "shared/TutorialState.h"

namespace brisal::testing {
namespace {

using ChallengeSlotsTest = GoalsTest;
using T = ChallengeData::CHALLENGE_TYPE;

std::vector<ChallengeData> TieredList() {
    return {Challenge("ch07_a", 4, 1),  Challenge("ch12_a", 2, 1), Challenge("ch16_a", 15, 1),
            Challenge("ch07_b", 12, 2), Challenge("ch13_a", 3, 2), Challenge("ch17_a", 8, 2),
            Challenge("ch08_a", 3, 3),  Challenge("ch14_a", 9, 3), Challenge("ch18_a", 5, 3)};
}

int Stars(const ChallengesManager& m, int slot) {
    return m.getTrackingChallenges()[size_t(slot)].starsReward;
}

TEST_F(ChallengeSlotsTest, ARefreshFillsEachSlotFromItsTierOrFromWhatIsLeft) {
    struct Case {
        const char* name;
        std::vector<ChallengeData> list;
        std::vector<int> stars;  // per slot; 0 = empty, -1 = any tier
    };
    const Case cases[] = {
        {"every tier", TieredList(), {1, 2, 3}},
        {"only one-star challenges",
         {Challenge("ch07_a", 4, 1), Challenge("ch12_a", 2, 1), Challenge("ch16_a", 15, 1)},
         {1, 1, 1}},
        {"no two-star challenge",
         {Challenge("ch07_a", 4, 1), Challenge("ch12_a", 2, 1), Challenge("ch08_a", 3, 3)},
         {1, -1, -1}},
        {"two entries on one counter and one other",
         {Challenge("ch07_a", 4, 1), Challenge("ch07_b", 12, 2), Challenge("ch12_a", 2, 3)},
         {1, 3, 0}},
        {"an empty list", {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            UseList(c.list, seed);
            challenges().nextTrackingChallenges();
            const auto& slots = challenges().getTrackingChallenges();
            for (int i = 0; i < 3; ++i) {
                const int want = c.stars[size_t(i)];
                EXPECT_EQ(slots[size_t(i)].empty(), want == 0) << i;
                if (want > 0) {
                    EXPECT_EQ(Stars(challenges(), i), want) << i;
                }
            }
            for (int i = 0; i < 3; ++i)
                for (int j = i + 1; j < 3; ++j)
                    if (!slots[size_t(i)].empty()) {
                        EXPECT_NE(ChallengesManager::CounterNumber(slots[size_t(i)].id),
                                  ChallengesManager::CounterNumber(slots[size_t(j)].id));
                    }
        }
    }
}

TEST_F(ChallengeSlotsTest, TheSameSaveAndSeedDrawTheSameChallenges) {
    UseList(TieredList(), 7);
    challenges().nextTrackingChallenges();
    const auto first = SlotIds();
    UseList(TieredList(), 7);
    challenges().nextTrackingChallenges();
    EXPECT_EQ(SlotIds(), first);
}

// What a refresh does with a slot as it was left: kept while it can still be played, replaced once
// complete, once its challenge left the list, or once what it asks can no longer be done.
TEST_F(ChallengeSlotsTest, ARefreshKeepsPlayableSlotsAndReplacesTheRest) {
    UseList(TieredList());
    challenges().nextTrackingChallenges();
    const auto before = SlotIds();

    challenges().nextTrackingChallenges();
    EXPECT_EQ(SlotIds(), before) << "nothing finished: every slot stays";

    // Slot 1 complete, slot 2 gone from the list.
    Counter(before[0].c_str()).SetValue(challenges().getTrackingChallenges()[0].targetValue);
    stats().reportChallenges();
    ASSERT_TRUE(challenges().getTrackingChallenges()[0].isComplete);
    std::erase_if(challenges().data, [&](const ChallengeData& c) { return c.id == before[1]; });
    log_.Clear();
    challenges().nextTrackingChallenges();
    const auto after = SlotIds();
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(Counter(before[0].c_str()).Value(), 0) << "a finished challenge's counter starts again";
    EXPECT_TRUE(log_.Contains("Couldn't find challenge: " + before[1]));
}

TEST_F(ChallengeSlotsTest, UpgradeAndRescueChallengesNeedSomethingLeftToDo) {
    UseList(
        {Challenge("ch25_a", 1, 1, true, T::UPGRADE), Challenge("ch27_a", 1, 2), Challenge("ch07_a", 4, 3)});
    bool bombCapacityLeft = true, bearsHere = true;
    ChallengeWorld::SetUpgradeTest([&](int counter) { return counter == 25 && bombCapacityLeft; });
    ChallengeWorld::SetRescueTest([&](int counter) { return counter == 27 && bearsHere; });
    challenges().nextTrackingChallenges();
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"ch25_a", "ch27_a", "ch07_a"}));

    bombCapacityLeft = false;  // the ship's bomb capacity is maxed
    bearsHere = false;         // the next level has no bears
    challenges().nextTrackingChallenges();
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"", "", "ch07_a"}));

    // An upgrade challenge on a counter that is no upgrade is never valid.
    EXPECT_FALSE(
        ChallengesManager::CheckUpgradeChallengeIsValidForShip(Challenge("ch07_c", 1, 1, true, T::UPGRADE)));
}

TEST_F(ChallengeSlotsTest, RunScopedCountersRestartEachRunAndPersistentOnesKeepGoing) {
    UseList({Challenge("ch07_a", 10, 1), Challenge("ch12_a", 10, 2, true), Challenge("ch16_a", 100, 3)});
    challenges().nextTrackingChallenges();
    ASSERT_EQ(SlotIds(), (std::vector<std::string>{"ch07_a", "ch12_a", "ch16_a"}));
    Counter("ch07").SetValue(3);
    Counter("ch12").SetValue(3);
    challenges().nextTrackingChallenges();  // the next run
    EXPECT_EQ(Counter("ch07").Value(), 0);
    EXPECT_EQ(Counter("ch12").Value(), 3);
    Counter("ch12").Add(4);
    challenges().nextTrackingChallenges();
    EXPECT_EQ(Counter("ch12").Value(), 7);
}

TEST_F(ChallengeSlotsTest, ACounterStandsStillOnceItsChallengeIsCompleteAndDuringATutorial) {
    UseList({Challenge("ch07_a", 3, 1), Challenge("ch12_a", 10, 2), Challenge("ch16_a", 100, 3)});
    challenges().nextTrackingChallenges();
    for (int i = 0; i < 5; ++i) Counter("ch07").Add(1);
    EXPECT_EQ(Counter("ch07").Value(), 3) << "the row keeps 3/3";
    Counter("ch12").Add(1);
    TutorialState::SetRunningQuery([] { return true; });
    Counter("ch12").Add(1);
    stats().data.addTravelDistance(5.f, false, false);
    TutorialState::SetRunningQuery(nullptr);
    EXPECT_EQ(Counter("ch12").Value(), 1);
    EXPECT_EQ(stats().data.totalDistance.Value(), 0);
}

// Stars are paid once per challenge: not again at a later death of the same run (a continue), a
// later report or upgrade, the page shown again, or a relaunch.
TEST_F(ChallengeSlotsTest, CompletingPaysItsStarsOnceAcrossReportsAndARelaunch) {
    challenges().nextTrackingChallenges();
    const ChallengeData first = challenges().getTrackingChallenges()[0];
    ASSERT_FALSE(first.empty());
    const int starsBefore = progress().totalStars;
    Counter(first.id.c_str()).SetValue(first.targetValue);
    for (int i = 0; i < 3; ++i) stats().reportChallenges();
    EXPECT_EQ(progress().totalStars, starsBefore + first.starsReward);
    EXPECT_EQ(challenges().completedCount(), 1);

    Relaunch();  // the boot refreshes the slots: the finished one is replaced without paying again
    EXPECT_EQ(progress().totalStars, starsBefore + first.starsReward);
    EXPECT_NE(SlotIds()[0], first.id);
    stats().reportChallenges();
    EXPECT_EQ(progress().totalStars, starsBefore + first.starsReward);
}

// A run killed after its counter reached the target but before its report still pays, at the
// next refresh, once.
TEST_F(ChallengeSlotsTest, ATargetReachedInARunCutShortPaysAtTheNextRefresh) {
    challenges().nextTrackingChallenges();
    const ChallengeData first = challenges().getTrackingChallenges()[0];
    const int starsBefore = progress().totalStars;
    Counter(first.id.c_str()).SetValue(first.targetValue);
    stats().Store();
    Relaunch();
    EXPECT_EQ(progress().totalStars, starsBefore + first.starsReward);
}

TEST_F(ChallengeSlotsTest, TheStatusPercentDoesNotOverflowOnLargeCounters) {
    UseList({Challenge("ch02_a", 2'000'000'000, 1, true), Challenge("ch12_a", 4, 2),
             Challenge("ch16_a", 100, 3)});
    challenges().nextTrackingChallenges();
    Counter("ch02").SetValue(1'000'000'000);
    Counter("ch12").SetValue(1);
    const auto status = ChallengesManager::GetActiveChallengesStatus();
    ASSERT_EQ(status.size(), 3u);
    EXPECT_FLOAT_EQ(status[0]._completionPercent, 50.f);
    EXPECT_FLOAT_EQ(status[1]._completionPercent, 25.f);
}

TEST_F(ChallengeSlotsTest, ADamagedSlotRecordIsSetAsideAndTheBackupTakesItsPlace) {
    challenges().nextTrackingChallenges();
    const auto kept = SlotIds();
    challenges().trackingChallenges[2].isComplete = true;
    StoreSlots();                           // the first version becomes the backup
    challenges().nextTrackingChallenges();  // slot 3 is replaced: the second becomes the backup
    const std::string file = Records().RecordsDirectory() + "/trackingChallenges.json";
    std::ofstream(file, std::ios::trunc) << "{\"slots\": [ broken";
    log_.Clear();
    challenges().nextTrackingChallenges();
    EXPECT_EQ(SlotIds()[0], kept[0]);
    EXPECT_EQ(SlotIds()[1], kept[1]);
    EXPECT_FALSE(SlotIds()[2].empty());
    EXPECT_TRUE(log_.ContainsSubstring("trackingChallenges"));
}

}  // namespace
}  // namespace brisal::testing
