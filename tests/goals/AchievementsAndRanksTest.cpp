// Achievements reach the games service once each, including those reached before its
// descriptions arrived; their record is written at most once a second while counters move and at
// once at the end of a run, never in flight; rank-ups spend the stars one rank at a time and last across a
// relaunch.

#include <gtest/gtest.h>

#include <fstream>

#include "GoalsFixture.h"
#include "data/GameDataManager.h"
#include "goals/AchievementsManager.h"
#include "goals/GameCenter.h"
#include "persistence/LifetimeRecords.h"
#include "platform/storage/StorageModule.h"
#include "shared/TutorialState.h"

namespace brisal::testing {
namespace {

using AchievementsAndRanksTest = GoalsTest;

AchievementsManager& Achievements() {
    return *AchievementsManager::instance();
}

int Reports(const LogCapture& log, const std::string& id) {
    int n = 0;
    for (const LogLine& line : log.Lines())
        if (line.text.rfind("GameCenter: achievement " + id + " ", 0) == 0) ++n;
    return n;
}

int StoredTurrets() {
    const auto stored = Records().Read("achievements", StoreTarget::File, RecordKind::Object);
    return stored ? stored->value("destroyedTurrets", nlohmann::json::object()).value("_val", -1) : -1;
}

TEST_F(AchievementsAndRanksTest, AReachedAchievementIsReportedOnceHoweverOftenItsCounterMoves) {
    const AchievementInfo* first = Achievements().getAchievementByID("turret_breaker");
    ASSERT_NE(first, nullptr);
    log_.Clear();
    for (int i = 0; i < first->targetValue + 20; ++i) Achievements().data.destroyedTurrets.Add(1);
    EXPECT_EQ(Reports(log_, "turret_breaker"), 1);
    EXPECT_TRUE(GameCenter::IsAchievementComplete("turret_breaker"));
    EXPECT_EQ(Reports(log_, "turret_wrecker"), 0);
}

// The last ship bought or the last rank never moves its counter again: what was reached while the
// service could not take it is reported when its descriptions arrive, and at the next launch.
TEST_F(AchievementsAndRanksTest, AchievementsReachedBeforeTheServiceIsReadyAreReportedWhenItIs) {
    GameCenter::Get()->SetAchievementsLoaded(false);
    log_.Clear();
    Achievements().data.numPurchasedShips.Add(1);
    EXPECT_EQ(Reports(log_, "new_wings"), 0);
    GameCenter::Get()->SetAchievementsLoaded(true);
    EXPECT_EQ(Reports(log_, "new_wings"), 1);

    StoreLifetimeRecords();
    log_.Clear();
    Relaunch();
    EXPECT_EQ(Reports(log_, "new_wings"), 1) << "a new session's service hears it again, once";
}

TEST_F(AchievementsAndRanksTest, TheRecordIsWrittenAtMostOnceASecondAndAtTheEndOfARun) {
    StoreLifetimeRecords();
    Frames(70);  // past the last write's second
    Achievements().data.destroyedTurrets.Add(1);
    Frames(1);
    EXPECT_EQ(StoredTurrets(), 1) << "the first change after a quiet second is written at once";
    for (int i = 0; i < 5; ++i) Achievements().data.destroyedTurrets.Add(1);
    Frames(30);
    EXPECT_EQ(StoredTurrets(), 1) << "changes within the second wait";
    Frames(40);
    EXPECT_EQ(StoredTurrets(), 6);
    Achievements().data.destroyedTurrets.Add(1);
    StoreLifetimeRecords();  // the end of a run
    EXPECT_EQ(StoredTurrets(), 7);

    Achievements().HoldWrites(true);  // a run in flight
    Achievements().data.destroyedTurrets.Add(1);
    Frames(150);
    EXPECT_EQ(StoredTurrets(), 7);
    StoreLifetimeRecords();  // a pause
    EXPECT_EQ(StoredTurrets(), 8);
    Achievements().HoldWrites(false);
}

TEST_F(AchievementsAndRanksTest, CountersStandStillDuringATutorialAndSaturateAtTheTop) {
    TutorialState::SetRunningQuery([] { return true; });
    Achievements().data.destroyedTurrets.Add(1);
    TutorialState::SetRunningQuery(nullptr);
    EXPECT_EQ(Achievements().data.destroyedTurrets.Value(), 0);
    Achievements().data.dodgedTrees.SetValue(2147483640);
    Achievements().data.dodgedTrees.Add(100);
    EXPECT_EQ(Achievements().data.dodgedTrees.Value(), 2147483647);
    stats().data.totalCoins.SetValue(2147483600);
    stats().data.totalCoins.Add(1000);
    EXPECT_EQ(stats().data.totalCoins.Value(), 2147483647);
}

TEST_F(AchievementsAndRanksTest, ARankUpSpendsItsStarsOneRankAtATimeAndLastsAcrossARelaunch) {
    const auto ranks = GameDataManager::GetPlayerRankData();
    ASSERT_NE(ranks, nullptr);
    const int first = ranks->GetStarsToRankUp(0), second = ranks->GetStarsToRankUp(1);
    progress().currentRank = 0;
    progress().totalStars = first + second + 1;
    EXPECT_TRUE(progress().PerformRankUpIfPossible());
    EXPECT_EQ(progress().currentRank, 1);
    EXPECT_EQ(progress().totalStars, second + 1);
    EXPECT_EQ(Achievements().data.rankUp.Value(), 1);
    Relaunch();
    EXPECT_EQ(progress().currentRank, 1);
    EXPECT_EQ(progress().totalStars, second + 1);
    EXPECT_TRUE(progress().PerformRankUpIfPossible());
    EXPECT_FALSE(progress().PerformRankUpIfPossible()) << "one star left";

    progress().currentRank = ranks->GetNumRanks() - 1;
    progress().totalStars = 1000;
    EXPECT_FALSE(progress().PerformRankUpIfPossible()) << "the last rank is never left";
    progress().addStars(2147483647);
    EXPECT_EQ(progress().totalStars, 2147483647);
}

TEST_F(AchievementsAndRanksTest, ADamagedAchievementRecordFallsBackToItsBackupAndLosesNothingElse) {
    Achievements().data.destroyedTurrets.Add(3);
    StoreLifetimeRecords();
    Achievements().data.destroyedTurrets.Add(1);
    Achievements().Flush();  // the 3 becomes the backup
    stats().data.totalPlays.Add(1);
    StoreLifetimeRecords();
    const int plays = stats().data.totalPlays.Value();
    std::ofstream(Records().RecordsDirectory() + "/achievements.json", std::ios::trunc) << "{ not json";
    log_.Clear();
    Relaunch();
    EXPECT_EQ(Achievements().data.destroyedTurrets.Value(), 3);
    EXPECT_EQ(stats().data.totalPlays.Value(), plays);
    EXPECT_TRUE(log_.ContainsSubstring("achievements"));
}

}  // namespace
}  // namespace brisal::testing
