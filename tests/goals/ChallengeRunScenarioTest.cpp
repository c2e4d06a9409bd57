// A booted game flies a seeded run until a tracked challenge completes: the in-level banner
// queues its achieved text, the death pays its star, and the post-game pages show the ticked row
// and, with the star that pays for it, the rank-up page with the new rank.

#include <gtest/gtest.h>

#include "../ui/PostGameFixture.h"
#include "GoalsFixture.h"
#include "ui/ChallengePanelUI.h"
#include "ui/LevelUI.h"

namespace brisal::testing {
namespace {

class ChallengeRunScenarioTest : public PostGameTest {};

TEST_F(ChallengeRunScenarioTest, AChallengeCompletedInFlightIsTickedOnThePostGamePageAndRanksUp) {
    ASSERT_TRUE(Boot());
    ChallengesManager& challenges = *ChallengesManager::instance();
    challenges.data = {Challenge("ch02_t", 25, 1, false, ChallengeData::CHALLENGE_TYPE::TRAVEL),
                       Challenge("ch07_t", 500, 2), Challenge("ch12_t", 500, 3)};
    challenges.trackingChallenges = {};
    challenges.SeedDraws(3);
    challenges.resetChallenges();
    PersistentPlayerData& progress = PlayerData::Get()->data;
    progress.currentRank = 0;
    progress.totalStars = 4;  // the challenge's star makes the five rank 1 asks

    StartGame::QuickLaunchLevel("generator_0", "Test");
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }, 20));
    FlyOn();
    driver_ = std::make_unique<UiTestDriver>(engine());
    ASSERT_EQ(challenges.getTrackingChallenges()[0].id, "ch02_t");
    ship()->setIndestructable(true);
    PlayerStats& stats = *PlayerStats::instance();
    ASSERT_TRUE(FramesUntil([&] { return stats.valueForChallengeID("ch02") >= 25; }, 30));
    Frames(2);
    const LevelUI* hud = engine().FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(log_.Contains("ch02_t done!") || hud->QueuedBanners() > 0) << "the banner shows or waits";

    ship()->setIndestructable(false);
    DieAndWaitForContinue();
    EXPECT_TRUE(challenges.getTrackingChallenges()[0].isComplete);
    EXPECT_EQ(progress.totalStars, 5);
    ASSERT_TRUE(ui().Click(kNoThanks)) << ui().lastError();
    Seconds(1.5);
    ASSERT_TRUE(ui().Click(kStatsPage + "/Next")) << ui().lastError();
    ASSERT_EQ(panel()->mode(), PostGameUI::GAMEOVER_CHALLENGES);
    const std::string row = kChallengesPage + "/Row0";
    EXPECT_EQ(Read(row + "/Description"), "ch02_t done!");
    EXPECT_EQ(Read(row + "/Progress"), "25/25");
    EXPECT_TRUE(Shown(row + "/Icon/Tick"));
    EXPECT_EQ(engine().Find(row + "/Stars")->GetComponent<SwitchImageUI>()->spriteIndex(),
              ChallengePanelUI::kCompletedStarsOffset);
    EXPECT_EQ(Read(kChallengesPage + "/Row1/Description"), "Do ch07_t in one run!");
    EXPECT_EQ(Read(kChallengesPage + "/Row1/Progress"), "0/500");
    EXPECT_FALSE(Shown(kChallengesPage + "/Row1/Icon/Tick"));
    EXPECT_FALSE(Shown(kChallengesPage + "/None"));

    ASSERT_TRUE(ui().Click(kChallengesPage + "/Next")) << ui().lastError();
    ASSERT_EQ(panel()->mode(), PostGameUI::GAMEOVER_RANKUP);
    EXPECT_EQ(Read(kRankUpPage + "/Title"), "LEVEL UP - RANK 2");
    EXPECT_EQ(progress.currentRank, 1);
    EXPECT_EQ(progress.totalStars, 0) << "the star was paid once";
}

}  // namespace
}  // namespace brisal::testing
