// The pre-game screen on the booted game: the level row, unlocking a level with coins, the
// challenges page and the ways on (the run) and back (the hangar).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/PreGameUI.h"
#include "ui/ScreenFixture.h"

namespace brisal::testing {
namespace {

constexpr const char* kRow = "PreGameCanvas/LevelSelect";
// One button serves both modes: in LEVEL_SELECT it opens the challenges, in CHALLENGES it starts
// the run.
constexpr const char* kPlay = "PreGameCanvas/ButtonTray/Play";
constexpr const char* kPopup = "PreGameCanvas/ConfirmPopup";

class PreGameUITest : public ScreenTest {
protected:
    PreGameUITest() : ScreenTest("PreGame") {}
    bool ScreenUp() const override { return PreGameUI::Current() != nullptr; }
    // Dereferences Current() without a check, so call it only while ScreenUp() holds.
    PreGameUI& screen() { return *PreGameUI::Current(); }
};

TEST_F(PreGameUITest, TheRowOpensOnTheActiveLevelAndSlides) {
    // Set before Enter(), because the row picks its card as the screen opens.
    PlayerData::Get()->activeLevel.generatorName = "generator_1";
    Enter();
    EXPECT_EQ(screen().selectedLevel(), 1);
    // Cards sit 1000 units apart and the pivot is -1000 times the index: level 1 rests at -1000,
    // level 0 at 0.
    EXPECT_FLOAT_EQ(screen().pivotX(), -1000.f) << "the row opens on its card, without a slide";
    EXPECT_TRUE(Shown(std::string(kRow) + "/Left"));
    EXPECT_TRUE(Shown(std::string(kRow) + "/Right"));
    ASSERT_TRUE(ui().Click(std::string(kRow) + "/Left"));
    EXPECT_EQ(screen().selectedLevel(), 0);
    // After a single frame the pivot must lie strictly between the two cards; a jump straight to 0
    // would fail here.
    Frames(1);
    EXPECT_GT(screen().pivotX(), -1000.f);
    EXPECT_LT(screen().pivotX(), 0.f) << "the row glides";
    Frames(200);  // each step starts from rest, so the glide takes a few seconds to settle
    EXPECT_FLOAT_EQ(screen().pivotX(), 0.f);
    EXPECT_FALSE(Shown(std::string(kRow) + "/Left"));
    // Calls the handler directly because the Right arrow is hidden on the last level. Ten steps
    // from level 0 reach at most index 10, so a row of more than eleven levels needs a higher
    // count.
    for (int i = 0; i < 10; ++i) screen().OnLevelChangeButtonClicked(+1);
    EXPECT_EQ(screen().selectedLevel(), int(screen().m_axLevelData.size()) - 1)
        << "right on the last level does nothing";
    EXPECT_FALSE(Shown(std::string(kRow) + "/Right"));
}

TEST_F(PreGameUITest, ALockedLevelIsBoughtOnceAndStaysBought) {
    screen().OnLevelChangeButtonClicked(+1);
    Frames(1);
    const int price = screen().m_axLevelData[1].unlockPrice;
    // With a price of 0, the "one coin short" balance below would be -1 and the refusal would
    // prove nothing.
    ASSERT_GT(price, 0);
    EXPECT_TRUE(Shown(std::string(kRow) + "/Unlock"));
    EXPECT_EQ(ui().ReadText(std::string(kRow) + "/Unlock/Cost"), std::to_string(price));
    EXPECT_FALSE(ui().Click(kPlay)) << "a locked level cannot be played";
    // Short by one coin: refused, nothing moves.
    SaveDataManager::SetInitialCoins(price - 1);
    // The button still takes the press when coins are short; the refusal shows in the missing
    // confirm popup and the unchanged purchase state.
    ASSERT_TRUE(ui().Click(std::string(kRow) + "/Unlock"));
    Frames(1);
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(PlayerData::Get()->isLevelPurchased("generator_1"));
    ui().Click("PreGameCanvas/ShortPopup/Panel/Confirm");
    // The exact price, confirmed twice in a row: bought once.
    SaveDataManager::SetInitialCoins(price);
    ASSERT_TRUE(ui().Click(std::string(kRow) + "/Unlock"));
    Frames(1);
    ASSERT_TRUE(ui().Click(std::string(kPopup) + "/Panel/Confirm"));
    // No frame runs between the two presses, so the first one must disable the button at once, not
    // on the next update.
    EXPECT_FALSE(ui().Click(std::string(kPopup) + "/Panel/Confirm"));
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    EXPECT_TRUE(PlayerData::Get()->isLevelPurchased("generator_1"));
    Frames(1);
    EXPECT_FALSE(Shown(std::string(kRow) + "/Unlock"));
    EXPECT_FALSE(screen().OnPurchaseLevelConfirmed(price)) << "an owned level is not bought again";
    // The test calls no Save() itself, so the purchase and the spent coins must reach the new
    // launch on their own.
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(PlayerData::Get()->isLevelPurchased("generator_1"));
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
}

TEST_F(PreGameUITest, PlayOpensTheChallengesThenStartsTheRunAndBackLeadsToTheHangar) {
    ASSERT_TRUE(ui().Click(kPlay));
    Frames(1);
    EXPECT_EQ(screen().mode(), PreGameUI::PreGameMode::CHALLENGES);
    EXPECT_EQ(ui().ReadText("PreGameCanvas/Challenges/Level"), "Level 1");
    EXPECT_EQ(ui().ReadText("PreGameCanvas/Challenges/Rank"), "Rank 1");
    // Back from the challenges only returns to the level row; from the row it leaves for the
    // hangar, as the end of this test checks.
    ui().PressBack();
    Frames(1);
    EXPECT_EQ(screen().mode(), PreGameUI::PreGameMode::LEVEL_SELECT);
    ASSERT_TRUE(ui().Click(kPlay));
    Frames(1);
    // Read just before the starting press, so the +1 below counts this run alone.
    const int played = SaveDataManager::GetNumGamesPlayed();
    ASSERT_TRUE(ui().Click(kPlay));
    EXPECT_FALSE(ui().Click(kPlay)) << "one run for one press";
    // Waits up to 60 frames for the scene to load and stops early once it is active; a timeout
    // fails the check that follows.
    for (int i = 0; i < 60 && ActiveScene() != "Main"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "Main");
    EXPECT_EQ(PlayerData::Get()->activeLevel.generatorName, "generator_0");
    EXPECT_EQ(SaveDataManager::GetNumGamesPlayed(), played + 1);
    Enter();
    ui().PressBack();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "Hangar");
}

TEST_F(PreGameUITest, SkipLevelSelectOpensOnTheChallengesOnce) {
    PreGameUI::SkipLevelSelect = true;
    Enter();
    EXPECT_EQ(screen().mode(), PreGameUI::PreGameMode::CHALLENGES);
    EXPECT_FALSE(PreGameUI::SkipLevelSelect);
    // The flag was cleared by the first opening, so this second one must show the level row again.
    Enter();
    EXPECT_EQ(screen().mode(), PreGameUI::PreGameMode::LEVEL_SELECT);
}

}  // namespace
}  // namespace brisal::testing
