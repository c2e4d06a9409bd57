// A whole end of a run on the booted game, pressed through the screen like a player: a death, a
// paid continue, a second death declined, the stats and challenges pages, and the hangar. The run's
// coins are banked once, the fortune-wheel count and the best distance are stored, and a second
// launch over the same data finds them all.

#include <gtest/gtest.h>

#include "PostGameFixture.h"
#include "goals/GameCenter.h"
#include "platform/storage/StorageModule.h"

namespace brisal::testing {
namespace {

TEST_F(PostGameTest, ARunEndsThroughThePanelAndItsResultsOutliveTheProcess) {
    EnterLevel();
    SetBank(780);
    SaveDataManager::RequestSave();
    // Four plays since a spin are short of the five this hangar run needs.
    panel()->m_iNumPlaysForFortuneWheel = 5;
    Prefs().SetInt("playsSinceFortuneWheel", 3);
    const std::string board = GameCenter::getLeaderboardIDByLevel("generator_0");

    Seconds(2);
    ship()->m_iCarriedCoins = 11;
    DieAndWaitForContinue();
    ASSERT_TRUE(ui().Click(kCoinsContinue)) << ui().lastError();
    ASSERT_TRUE(ui().Click(std::string(kCoinPopup) + "/Panel/Confirm")) << ui().lastError();
    EXPECT_EQ(SaveDataManager::GetCoins(), 30);
    FlyOn();
    Seconds(2);
    ship()->m_iCarriedCoins += 6;

    DieAndWaitForContinue();
    // The 17 given, and any coins the ship flew through meanwhile.
    const int carried = ship()->m_iCarriedCoins;
    EXPECT_GE(carried, 17);
    const int banked = 30 + carried;
    ASSERT_TRUE(ui().Click(kNoThanks)) << ui().lastError();
    ASSERT_EQ(panel()->mode(), PostGameUI::GAMEOVER_STATS);
    const auto distance = static_cast<std::int64_t>(ship()->DistanceAtDeath);
    EXPECT_GT(distance, 0);
    EXPECT_EQ(Read(kStatsPage + "/Distance"), std::to_string(distance) + " m");
    EXPECT_EQ(Read(kStatsPage + "/Coins"), std::to_string(carried));
    EXPECT_EQ(SaveDataManager::GetCoins(), 30) << "the coins are still carried";

    Seconds(1.5);
    ASSERT_TRUE(ui().Click(kStatsPage + "/Next")) << ui().lastError();
    EXPECT_EQ(SaveDataManager::GetCoins(), banked);
    ASSERT_EQ(panel()->mode(), PostGameUI::GAMEOVER_CHALLENGES);
    EXPECT_TRUE(Shown(kChallengesPage));
    ASSERT_TRUE(ui().Click(kChallengesPage + "/Next")) << ui().lastError();
    ui().Click(kChallengesPage + "/Next");  // a second press before the scene goes changes nothing
    for (int i = 0; i < 30 && ActiveScene() != "Hangar"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "Hangar");
    Frames(3);

    EXPECT_EQ(SaveDataManager::GetCoins(), banked) << "banked once";
    EXPECT_EQ(Prefs().GetInt("playsSinceFortuneWheel", 0), 4);
    EXPECT_EQ(SaveDataManager::GetHighscore(board), distance);
    EXPECT_EQ(Events("OnEnteredScreen: Hangar").size(), 1u);
    ASSERT_EQ(Events("OnReadGameOverScreen: GAMEOVER_STATS").size(), 1u);
    EXPECT_GE(ValueOf<float>(*Events("OnReadGameOverScreen: GAMEOVER_STATS")[0], "duration"), 1.5f);
    ASSERT_EQ(Events("game_over").size(), 1u);
    EXPECT_EQ(ValueOf<int>(*Events("game_over")[0], "deathCount"), 2);

    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(SaveDataManager::GetCoins(), banked);
    EXPECT_EQ(Prefs().GetInt("playsSinceFortuneWheel", 0), 4);
    EXPECT_EQ(SaveDataManager::GetHighscore(board), distance);
}

}  // namespace
}  // namespace brisal::testing
