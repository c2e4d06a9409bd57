// The whole loop pressed through the screens like a player: main menu, hangar (an upgrade bought
// through its popup), pre-game, run, post-game (and the fortune wheel when it is due) and back to
// the hangar, where the upgrade is still
// on the ship and the run's coins are in the bank; a second launch over the same data finds both.

#include <gtest/gtest.h>

#include "PostGameFixture.h"
#include "persistence/ShipSaveData.h"
#include "platform/storage/StorageModule.h"
#include "rewards/FortuneWheelUI.h"
#include "ui/HangarUI.h"

namespace brisal::testing {
namespace {

TEST_F(PostGameTest, TheLoopFromTheMenuThroughARunBackToTheHangarKeepsItsPurchases) {
    SetScreenSize(engine(), 1280, 720);
    ASSERT_TRUE(Boot());
    Frames(2);  // the menu's buttons are connected when they first start
    driver_ = std::make_unique<UiTestDriver>(engine());
    ASSERT_TRUE(ui().Click("MenuCanvas/Hangar")) << ui().lastError();
    for (int i = 0; i < 10 && ActiveScene() != "Hangar"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "Hangar");
    Frames(1);
    HangarUI* hangar = HangarUI::Current();
    ASSERT_TRUE(hangar && hangar->shownShip());
    const int price = hangar->shownShip()->GetShieldUpgradeCost();
    SetBank(price + 40);
    ASSERT_TRUE(ui().Click("HangarCanvas/MainView/Upgrade")) << ui().lastError();
    Frames(1);
    ASSERT_TRUE(ui().Click("HangarCanvas/UpgradeView/Equip/Shield/Buy")) << ui().lastError();
    Frames(1);
    ASSERT_TRUE(ui().Click("HangarCanvas/ConfirmPopup/Panel/Confirm")) << ui().lastError();
    EXPECT_EQ(SaveDataManager::GetCoins(), 40);
    ui().PressBack();
    Frames(1);
    ASSERT_TRUE(ui().Click("HangarCanvas/ButtonTray/Play")) << ui().lastError();
    for (int i = 0; i < 10 && ActiveScene() != "PreGame"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "PreGame");
    Frames(1);
    ASSERT_TRUE(ui().Click("PreGameCanvas/ButtonTray/Play")) << ui().lastError();
    Frames(1);
    ASSERT_TRUE(ui().Click("PreGameCanvas/ButtonTray/Play")) << ui().lastError();
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }, 20));
    FlyOn();
    ASSERT_NE(panel(), nullptr);
    ship()->m_iCarriedCoins = 9;
    DieAndWaitForContinue();
    ASSERT_TRUE(ui().Click(kNoThanks)) << ui().lastError();
    const int carried = ship()->m_iCarriedCoins;
    Seconds(1.5);
    ASSERT_TRUE(ui().Click(kStatsPage + "/Next")) << ui().lastError();
    ASSERT_TRUE(ui().Click(kChallengesPage + "/Next")) << ui().lastError();
    // After enough runs the fortune wheel comes first: one spin pays, resets the counter and
    // moves on to the hangar.
    for (int i = 0; i < 30 && ActiveScene() != "Hangar" && ActiveScene() != "FortuneWheel"; ++i) Frames(1);
    int wheelCoins = 0;
    if (ActiveScene() == "FortuneWheel") {
        Frames(2);
        ASSERT_TRUE(ui().Click("WheelCanvas/SpinButton")) << ui().lastError();
        for (int i = 0; i < 900 && ActiveScene() != "Hangar"; ++i) Frames(1);
        wheelCoins = FortuneWheelUI::CoinsThisLaunch();
        EXPECT_GT(wheelCoins, 0);
        EXPECT_EQ(Prefs().GetInt("playsSinceFortuneWheel", -1), 0);
    }
    ASSERT_EQ(ActiveScene(), "Hangar");
    Frames(2);
    hangar = HangarUI::Current();
    ASSERT_TRUE(hangar && hangar->shownShip());
    EXPECT_EQ(hangar->shownShip()->m_xSaveData().m_iShieldUpgradeLevel, 1);
    EXPECT_EQ(SaveDataManager::GetCoins(), 40 + carried + wheelCoins);

    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(SaveDataManager::GetCoins(), 40 + carried + wheelCoins);
    EXPECT_EQ(SaveDataManager::GetActiveShipData()->m_xSaveData().m_iShieldUpgradeLevel, 1);
}

}  // namespace
}  // namespace brisal::testing
