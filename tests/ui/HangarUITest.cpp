// The hangar on the booted game: browsing the catalogue, the stats panel, unlocking a ship and
// buying upgrade lines through the purchase buttons and the confirmation popup, and the ways on
// and back. A purchase takes its coins once, asks for a save and is still there after a restart.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "KeyEvents.h"
#include "core/QualityController.h"
#include "data/GameDataManager.h"
#include "persistence/SaveDataManager.h"
#include "persistence/ShipSaveData.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/HangarUI.h"
#include "ui/ScreenFixture.h"
#include "ui/SettingsUI.h"
#include "ui/ShipsUI.h"

namespace brisal::testing {
namespace {

constexpr const char* kMain = "HangarCanvas/MainView";
constexpr const char* kPopup = "HangarCanvas/ConfirmPopup";
constexpr const char* kShort = "HangarCanvas/ShortPopup";
// This button sits on the equip page, so a test has to open that page before clicking it.
constexpr const char* kShieldBuy = "HangarCanvas/UpgradeView/Equip/Shield/Buy";

// Runs the shared screen tests against the "Hangar" scene. The accessors look the screen and the
// shown ship up again at each call, so they stay right after a browse, a new Enter() or a restart,
// while a reference kept from before would not follow.
class HangarUITest : public ScreenTest {
protected:
    HangarUITest() : ScreenTest("Hangar") {}
    bool ScreenUp() const override { return HangarUI::Current() != nullptr; }
    // Dereferences without a check, so it may only be called while the hangar is the current
    // screen.
    HangarUI& hangar() { return *HangarUI::Current(); }
    ShipDataWrapper& ship() { return *hangar().shownShip(); }
    void SetCoins(int coins) { SaveDataManager::SetInitialCoins(coins); }
    // Clicks a purchase button and, when the confirmation opens, confirms it.
    bool BuyThrough(const std::string& button) {
        if (!ui().Click(button)) return false;
        Frames(1);
        // A click alone is not a purchase: when the confirmation did not open, as with too few
        // coins, this returns false and nothing is confirmed.
        if (!Shown(kPopup)) return false;
        return ui().Click(std::string(kPopup) + "/Panel/Confirm");
    }
};

TEST_F(HangarUITest, BrowsesTheCatalogueAndShowsEachShipsStats) {
    const int ships = hangar().catalogueSize();
    // The loops and fixed indices in this suite rely on six ships, so a change in the catalogue's
    // size stops this test here first.
    ASSERT_EQ(ships, 6);
    EXPECT_EQ(hangar().shownShipIndex(), 0);
    EXPECT_FALSE(Shown(std::string(kMain) + "/Left"));
    EXPECT_TRUE(Shown(std::string(kMain) + "/Right"));
    for (int i = 1; i < ships; ++i) {
        ASSERT_TRUE(ui().Click(std::string(kMain) + "/Right")) << ui().lastError();
        Frames(1);
        EXPECT_EQ(hangar().shownShipIndex(), i);
        // The expected text is built from the ship now shown, so a panel still holding the
        // previous ship's numbers fails wherever the two differ.
        EXPECT_EQ(ui().ReadText("HangarCanvas/ShipInfo/Shield/Value"),
                  std::to_string(ship().GetShieldValue()) + "/" + std::to_string(ship().GetShieldMaxValue()));
        EXPECT_EQ(
            ui().ReadText("HangarCanvas/ShipInfo/Ammo/Value"),
            std::to_string(ship().GetAmmoValue()) + "/" + std::to_string(ship().GetAmmoCapacityValue()));
    }
    EXPECT_FALSE(Shown(std::string(kMain) + "/Right")) << "no arrow past the last ship";
    // The arrow is hidden here, so the handler is called directly to prove that the index itself
    // stops at the last ship, 5 of 0 to 5.
    hangar().OnShipChangeButtonClicked(+1);
    EXPECT_EQ(hangar().shownShipIndex(), ships - 1);
    // A locked ship: the unlock button with its price, no upgrades, PLAY greyed.
    EXPECT_FALSE(ship().IsUnlocked());
    EXPECT_TRUE(Shown(std::string(kMain) + "/Unlock"));
    EXPECT_TRUE(Shown(std::string(kMain) + "/Locked"));
    EXPECT_FALSE(Shown(std::string(kMain) + "/Upgrade"));
    EXPECT_EQ(ui().ReadText(std::string(kMain) + "/Unlock/Cost"), std::to_string(ship().GetUnlockCost()));
    EXPECT_FALSE(ui().Click("HangarCanvas/ButtonTray/Play")) << "a locked ship cannot fly";
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// The shield row of the starter ship, bought through its button and the popup.
TEST_F(HangarUITest, PurchasesTakeTheCoinsOnceAndOnlyWhenTheyBuy) {
    struct Case {
        const char* name;
        int coinsOverPrice;  // coins held minus the price
        bool maxed;          // the line is at its last level before the click
        bool bought;
    };
    for (const Case& c : {Case{"can afford", 500, false, true}, Case{"short by one coin", -1, false, false},
                          Case{"exact price", 0, false, true}, Case{"already maxed", 5000, true, false}}) {
        SCOPED_TRACE(c.name);
        // Enters the screen again for each case, so no popup or open page is carried over from the
        // one before.
        Enter();
        ShipSaveData& save = ship().m_xSaveData();
        // Levels count from zero, so the last one is the count minus one: a line with 5 levels is
        // maxed at level 4. The level is set before the price is read, because the price depends
        // on it.
        save.m_iShieldUpgradeLevel = c.maxed ? ship().LineLevelCount(ShipDataWrapper::Line::Shield) - 1 : 0;
        const int price = ship().GetShieldUpgradeCost();
        // With a price of 300, the four kinds of case would hold 800, 299, 300 and 5300 coins. The
        // 299 and 300 pair pins the boundary: a purchase needs at least the price, not more than
        // it.
        SetCoins(price + c.coinsOverPrice);
        const int before = SaveDataManager::GetCoins();
        const int level = save.m_iShieldUpgradeLevel;
        ASSERT_TRUE(ui().Click(std::string(kMain) + "/Upgrade")) << ui().lastError();
        Frames(1);
        ASSERT_EQ(hangar().mode(), HangarUI::UpgradeMode::EQUIP);
        // Clears the request and the log after the setup, so that whatever is found below was
        // caused by the purchase attempt alone.
        SaveDataManager::Get()->m_bSaveRequested = false;
        log_.Clear();
        if (c.maxed) {
            EXPECT_EQ(ui().ReadText(std::string(kShieldBuy) + "/Cost"), "MAX");
            EXPECT_FALSE(ui().Click(kShieldBuy)) << "a maxed line cannot be clicked";
        } else if (c.coinsOverPrice < 0) {
            ASSERT_TRUE(ui().Click(kShieldBuy));
            Frames(1);
            EXPECT_TRUE(Shown(kShort)) << "the short-of-coins popup instead";
            EXPECT_FALSE(Shown(kPopup));
            EXPECT_TRUE(log_.ContainsSubstring("Event: OnPurchaseNotEnoughCoins"));
            // Closes the popup through its own button. The coins and the level are checked after
            // this, so confirming the shortage must not buy anything either.
            ui().Click(std::string(kShort) + "/Panel/Confirm");
        } else {
            ASSERT_TRUE(BuyThrough(kShieldBuy)) << ui().lastError();
        }
        EXPECT_EQ(SaveDataManager::GetCoins(), c.bought ? before - price : before);
        EXPECT_EQ(save.m_iShieldUpgradeLevel, c.bought ? level + 1 : level);
        // Checked before another frame runs, because a requested save is written on the next
        // frame. The flag must equal `bought`, so a refused purchase may not ask for a save.
        EXPECT_EQ(SaveDataManager::Get()->m_bSaveRequested, c.bought);
        EXPECT_EQ(log_.ContainsSubstring("Event: OnPurchase: "), c.bought)
            << "only what was bought is reported";
        // The row's text is refreshed by a frame, so the new value is read only after this one.
        Frames(1);
        if (c.bought) {
            EXPECT_EQ(
                ui().ReadText("HangarCanvas/UpgradeView/Equip/Shield/Value"),
                std::to_string(ship().GetShieldValue()) + "/" + std::to_string(ship().GetShieldMaxValue()))
                << "the new value at once";
        }
    }
}

TEST_F(HangarUITest, AConfirmationBuysOnceAndChecksThePriceAgain) {
    hangar().OnEquipButtonClicked();
    Frames(1);
    ShipSaveData& save = ship().m_xSaveData();
    const int price = ship().GetShieldUpgradeCost();
    // Ten times the price leaves plenty for a second purchase, so a double charge would show as 8
    // prices left instead of 9 and could not be hidden by a lack of coins.
    SetCoins(price * 10);
    // A double tap on the confirm control.
    ASSERT_TRUE(ui().Click(kShieldBuy));
    Frames(1);
    ASSERT_TRUE(ui().Click(std::string(kPopup) + "/Panel/Confirm"));
    // No frame runs between the two clicks, so the popup must stop taking confirmations at the
    // first one, not at the next redraw.
    EXPECT_FALSE(ui().Click(std::string(kPopup) + "/Panel/Confirm"));
    EXPECT_EQ(save.m_iShieldUpgradeLevel, 1);
    EXPECT_EQ(SaveDataManager::GetCoins(), price * 9);
    // The line moved on while the popup was open: the price confirmed is no longer the price.
    Frames(1);
    ASSERT_TRUE(ui().Click(kShieldBuy));
    Frames(1);
    // Moves the level from 1 to 2 behind the open popup, which still holds the price of the step
    // from level 1. Confirming must then change neither the level nor the coins, since the player
    // agreed to another price.
    save.m_iShieldUpgradeLevel = 2;
    const int coins = SaveDataManager::GetCoins();
    ASSERT_TRUE(ui().Click(std::string(kPopup) + "/Panel/Confirm"));
    EXPECT_EQ(save.m_iShieldUpgradeLevel, 2);
    EXPECT_EQ(SaveDataManager::GetCoins(), coins);
    // Or reached its maximum: a handler never buys past it.
    save.m_iShieldUpgradeLevel = ship().LineLevelCount(ShipDataWrapper::Line::Shield) - 1;
    // Called directly because the button of a maxed line cannot be clicked. The price passed is
    // the line's own current one, so the refusal has to come from the maximum and not from a price
    // mismatch.
    EXPECT_FALSE(hangar().PurchaseRow("Shield", ship().GetShieldUpgradeCost()));
    EXPECT_EQ(SaveDataManager::GetCoins(), coins);
    // A locked ship buys no upgrades, even asked directly.
    hangar().SetUpgradeMode(HangarUI::UpgradeMode::DISABLED);
    hangar().OnShipChangeButtonClicked(+1);
    ASSERT_FALSE(ship().IsUnlocked());
    // Ship 1 has not been unlocked here, and its own price is passed, so the lock is what must
    // refuse.
    EXPECT_FALSE(hangar().PurchaseRow("Shield", ship().GetShieldUpgradeCost()));
    EXPECT_EQ(SaveDataManager::GetCoins(), coins);
}

TEST_F(HangarUITest, AnUnlockedShipAndItsUpgradeSurviveARestart) {
    hangar().OnShipChangeButtonClicked(+1);
    Frames(1);
    const std::string id = ship().GetShipID();
    const int price = ship().GetUnlockCost();
    // Exactly the unlock price, so the balance must end at 0 and the upgrade below has to be paid
    // from coins set afterwards.
    SetCoins(price);
    ASSERT_TRUE(BuyThrough(std::string(kMain) + "/Unlock")) << ui().lastError();
    EXPECT_TRUE(ship().IsUnlocked());
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    Frames(1);
    EXPECT_FALSE(Shown(std::string(kMain) + "/Unlock"));
    EXPECT_TRUE(Shown(std::string(kMain) + "/Upgrade"));
    // The extra 7 coins are a marker: after the upgrade and the restart the balance must be
    // exactly 7, which shows that the coins and the level were saved together.
    SetCoins(ship().GetShieldUpgradeCost() + 7);
    hangar().OnUpgradeButtonClicked();
    Frames(1);
    ASSERT_TRUE(BuyThrough(kShieldBuy));
    Frames(2);  // the save is written on the next frame
    Restart();
    ASSERT_TRUE(Boot());
    Enter();
    // Buying a ship does not make it the active one, so the hangar opens on the first ship again
    // and one step leads back to the bought one.
    hangar().OnShipChangeButtonClicked(+1);
    EXPECT_EQ(ship().GetShipID(), id);
    EXPECT_TRUE(ship().IsUnlocked());
    EXPECT_EQ(ship().m_xSaveData().m_iShieldUpgradeLevel, 1);
    EXPECT_EQ(SaveDataManager::GetCoins(), 7);
}

TEST_F(HangarUITest, PagesTabsAndTheBackKey) {
    hangar().OnUpgradeButtonClicked();
    Frames(1);
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::EQUIP) << "the first page";
    ASSERT_TRUE(ui().Click("HangarCanvas/UpgradeView/GunsTab"));
    Frames(1);
    EXPECT_TRUE(Shown("HangarCanvas/UpgradeView/Guns/GunLevel"));
    EXPECT_FALSE(Shown("HangarCanvas/UpgradeView/Equip/Shield"));
    EXPECT_EQ(ui().ReadText("HangarCanvas/UpgradeView/Guns/GunLevel/Value"),
              "1/" + std::to_string(ship().GetGunTypeNumUpgrades()));
    EXPECT_EQ(ui().ReadText("HangarCanvas/UpgradeView/Guns/GunLevel/Buy/Cost"),
              std::to_string(ship().GetGunTypeUpgradeCost()));
    EXPECT_EQ(ui().ReadText("HangarCanvas/UpgradeView/Guns/Backfire/Value"), "0/1");
    ui().PressBack();
    Frames(1);
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::DISABLED);
    hangar().OnUpgradeButtonClicked();
    // The mode changes within the call itself, so no frame is needed before this check.
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::GUNS) << "the page left last";
    ASSERT_TRUE(ui().Click("HangarCanvas/UpgradeView/BombsTab"));
    Frames(1);
    EXPECT_EQ(ui().ReadText("HangarCanvas/UpgradeView/BombsMissiles/Bomb/Value"),
              std::to_string(ship().GetBombQuantity(0)));
    // The back key works in two steps: the first press closes the upgrade page, the second leaves
    // the hangar. The frame between them keeps them two separate presses.
    ui().PressBack();
    Frames(1);
    ui().PressBack();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(HangarUITest, TheShipModelsTurnSpinWhenDraggedAndKeepTheirNeighboursReady) {
    ShipsUI* models = hangar()._shipUI.Get();
    ASSERT_NE(models, nullptr);
    EXPECT_TRUE(models->HasModel(0));
    EXPECT_TRUE(models->HasModel(1)) << "the next ship is ready before it is asked for";
    // Three steps from ship 0 lead to ship 3, so its neighbours 2 and 4 must be ready as well.
    for (int i = 0; i < 3; ++i) hangar().OnShipChangeButtonClicked(+1);
    Frames(1);
    EXPECT_TRUE(models->HasModel(2) && models->HasModel(3) && models->HasModel(4));
    EXPECT_TRUE(models->HasModel(0)) << "a device that never needed a lower quality keeps every ship";
    // Once the device has needed a low level, only the shown ship and its neighbours stay.
    QualityController* quality = QualityController::Get();
    ASSERT_NE(quality, nullptr);
    while (quality->level() > QualityController::Low) quality->LowerQuality();
    // The cache is checked after a further step, from ship 3 to ship 4. The models kept are then
    // 3, 4 and 5, three in all, and ship 2 is dropped although it was loaded a moment ago.
    hangar().OnShipChangeButtonClicked(+1);
    Frames(1);
    EXPECT_TRUE(models->HasModel(3) && models->HasModel(4) && models->HasModel(5));
    EXPECT_FALSE(models->HasModel(2)) << "far ships leave the cache";
    EXPECT_EQ(models->cachedModels(), 3);
    const float idle = models->angle();
    Frames(30);
    EXPECT_NE(models->angle(), idle) << "the shown ship turns on its own";
    // A drag across the ship (the left of the screen) spins it further than the idle turn would in the same
    // time.
    const float before = models->angle();
    // Queues one touch event and runs one frame, so each move is handled as a step of its own. The
    // finger id stays the same throughout, which makes the events one drag.
    const auto touch = [this](InputEventType type, float x) {
        InputEvent e;
        e.type = type;
        e.fingerId = 3;
        e.x = x;
        e.y = 400.f;
        Input().Queue(e);
        Frames(1);
    };
    touch(InputEventType::TouchDown, 500.f);
    // Moves from 450 down to 200 in steps of 50, 300 in all over six frames. The release comes at
    // 200 too, so it adds no movement.
    for (int i = 1; i <= 6; ++i) touch(InputEventType::TouchMove, 500.f - 50.f * i);
    touch(InputEventType::TouchUp, 200.f);
    // Brings the turn into 0 to 360 even when the angle wrapped. From 350 to 70 the difference is
    // -280; adding 720 gives 440, and the remainder is 80. Without the added 720, fmod would keep
    // the minus sign and the check below would fail.
    const float dragged = std::fmod(models->angle() - before + 720.f, 360.f);
    EXPECT_GT(dragged, 60.f);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// The desktop keys, by their place on the keyboard: a key press is one step however long it is
// held. A/D browse; the arrows browse until the focus frame shows, then they move the focus.
TEST_F(HangarUITest, KeysBrowseSwitchPagesAndGoBack) {
    // Presses by place on the keyboard, while pressKey below goes by key code. Both run a frame
    // after the release, so that the next press of the same key counts as a new one.
    const auto press = [this](int scancode, int heldFrames = 1) {
        QueueScancode(scancode, true);
        Frames(heldFrames);
        QueueScancode(scancode, false);
        Frames(1);
    };
    const auto pressKey = [this](int key) {
        QueueKey(key, true);
        Frames(1);
        QueueKey(key, false);
        Frames(1);
    };
    // Ten frames held must still give one step; a handler that acted on each frame would run on
    // towards the last ship.
    press(scancodes::kD, 10);
    EXPECT_EQ(hangar().shownShipIndex(), 1) << "held, still one step";
    press(scancodes::kD);
    EXPECT_EQ(hangar().shownShipIndex(), 2);
    press(scancodes::kA);
    press(scancodes::kA);
    EXPECT_EQ(hangar().shownShipIndex(), 0);
    pressKey(keys::kGamepadRightShoulder);
    EXPECT_EQ(hangar().shownShipIndex(), 1) << "the pad's shoulders browse too";
    pressKey(keys::kGamepadLeftShoulder);
    EXPECT_EQ(hangar().shownShipIndex(), 0);
    // The number key opens the guns page straight from the main view, without going through the
    // upgrade button.
    press(scancodes::k2);
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::GUNS);
    // Tab goes round the pages in order and wraps: from guns to bombs and missiles, then back to
    // equip.
    pressKey(keys::kTab);
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::BOMBS_MISSILES);
    pressKey(keys::kTab);
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::EQUIP);
    press(scancodes::kD);
    EXPECT_EQ(hangar().shownShipIndex(), 0) << "no browsing on a page";
    // Closes the page first, because Return is tested from the main view.
    pressKey(keys::kEscape);
    EXPECT_EQ(hangar().mode(), HangarUI::UpgradeMode::DISABLED);
    pressKey(keys::kReturn);
    // Allows up to five frames for the change of scene and stops as soon as it has happened.
    for (int i = 0; i < 5 && ActiveScene() != "PreGame"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "PreGame");
}

TEST_F(HangarUITest, PlayMakesTheShownShipActiveAndGoesOnToThePreGame) {
    SetCoins(ship().GetUnlockCost());
    hangar().OnShipChangeButtonClicked(+1);
    // The price is read after the browse, so it is that of the ship about to be unlocked.
    SetCoins(ship().GetUnlockCost());
    // Confirms without the popup, passing the price that the popup would have agreed.
    ASSERT_TRUE(hangar().OnShipPurchaseConfirmed(ship().GetUnlockCost()));
    const std::string id = ship().GetShipID();
    ASSERT_TRUE(ui().Click("HangarCanvas/ButtonTray/Play"));
    EXPECT_FALSE(ui().Click("HangarCanvas/ButtonTray/Play")) << "one press leaves once";
    Frames(2);
    EXPECT_EQ(ActiveScene(), "PreGame");
    // Browsing and unlocking alone leave the saved active ship as it was; pressing PLAY is what
    // stores the shown one.
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), id);
}

TEST_F(HangarUITest, ASavedShipTheCatalogueLostFallsBackToTheFirstOnce) {
    // The unknown id is stored before Enter(), because the fallback happens while the hangar
    // opens.
    SaveDataManager::SetActiveShipID("no-such-ship");
    log_.Clear();
    Enter();
    EXPECT_TRUE(log_.Contains("Save data active ship data can't be found. Using first ship."));
    EXPECT_EQ(hangar().shownShipIndex(), 0);
    // The fallback is also written to the save data, so the stored id names a real ship from then
    // on.
    EXPECT_EQ(SaveDataManager::GetActiveShipID(),
              GameDataManager::GetShipDataList()->m_xShipData.front().m_id);
}

TEST_F(HangarUITest, SettingsOpenOverTheHangarAndTheBackKeyClosesThemFirst) {
    ASSERT_TRUE(ui().Click("HangarCanvas/ButtonTray/Settings")) << ui().lastError();
    Frames(2);
    ASSERT_TRUE(SettingsUI::IsOpen());
    // The same key goes to whichever is on top: this press reaches the settings, and only the next
    // one, with the overlay gone, leaves the hangar.
    ui().PressBack();
    Frames(2);
    EXPECT_FALSE(SettingsUI::IsOpen());
    EXPECT_EQ(ActiveScene(), "Hangar") << "the press closed the overlay, not the hangar";
    ui().PressBack();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

// No screen a run ends on strands the player: the menu, the hangar and the fortune wheel lead on
// (the wheel by its spin, which pays and moves on, or by the back key before it).
TEST_F(HangarUITest, EveryScreenAroundTheHangarHasAWayOn) {
    struct Case {
        const char* from;
        const char* how;  // a button's path, or "back" for the back key
        const char* to;
    };
    for (const Case& c :
         {Case{"MainMenu", "MenuCanvas/Hangar", "Hangar"},
          Case{"Hangar", "HangarCanvas/ButtonTray/Back", "MainMenu"}, Case{"Hangar", "back", "MainMenu"},
          Case{"FortuneWheel", "WheelCanvas/SpinButton", "Hangar"}, Case{"FortuneWheel", "back", "Hangar"}}) {
        SCOPED_TRACE(std::string(c.from) + " by " + c.how);
        // Loads the scene directly instead of using Enter(), since three different screens are the
        // starting point here.
        engine().scenes().LoadScene(c.from);
        Frames(2);
        log_.Clear();
        if (std::string(c.how) == "back")
            ui().PressBack();
        else
            ASSERT_TRUE(ui().Click(c.how)) << ui().lastError();
        // The wheel leaves by itself once its spin has paid.
        for (int i = 0; i < 900 && ActiveScene() != c.to; ++i) Frames(1);
        // An ASSERT, because the event and the "leaves once" check below mean nothing when the
        // screen was never reached.
        ASSERT_EQ(ActiveScene(), c.to);
        EXPECT_TRUE(log_.Contains(std::string("Event: OnEnteredScreen: ") + c.to));
        // Two more frames give a repeated exit the chance to show itself, such as a wheel that
        // leaves both by its spin and by a timer.
        Frames(2);
        EXPECT_EQ(ActiveScene(), c.to) << "one press leaves once";
    }
}

}  // namespace
}  // namespace brisal::testing
