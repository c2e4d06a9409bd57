// The pause panel of a run on the booted game, pressed through the UI test driver: the settings
// overlay takes the panel's place with the run still paused, and Quit to menu asks first, banks
// the carried coins once and only when confirmed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "persistence/SaveDataManager.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/Player.h"
#include "ship/ShipReadyPrompt.h"
#include "ui/GenericPopupUI.h"
#include "ui/PauseMenuUI.h"
#include "ui/SettingsUI.h"

namespace brisal::testing {
namespace {

// Plays a launched level up to its pause panel, sends back presses, focus losses, gamepad keys and
// button clicks at it, and judges the result by the ship's pause flag and travelled distance, the
// panel's state and the saved coin balance. Presses go through the driver or straight into the
// input queue, and frames must be stepped before their effect is read. Distances are compared
// across stepped frames, since two readings without frames between them would match even for a
// flying ship. Cases that loop over several ways of closing something reuse one run, so each pass
// has to end with the ship flying again.
constexpr const char* kPanel = "HUDCanvas/PausePanel";
constexpr const char* kPopup = "HUDCanvas/PausePanel/QuitPopup/Panel/";

class PauseFlowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1920, 1080);
        ASSERT_TRUE(Boot());
        driver_ = std::make_unique<UiTestDriver>(engine());
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        ship_ = Player::UserPlayer();
        ASSERT_NE(ship_, nullptr);
        ship_->setIndestructable(true);  // the corridor must not end the run while the test looks
        pause_ = engine().FindObjectOfType<PauseMenuUI>();
        ASSERT_NE(pause_, nullptr);
        if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("ReadyPause") ==
            std::string::npos) {
            ASSERT_TRUE(FramesUntil([&] { return !ship_->isPaused; }, 10)) << "past the ready pause";
        }
    }

    UiTestDriver& ui() { return *driver_; }
    Object* PanelObject() { return pause_->m_xPanel.Get(); }
    GenericPopupUI* Popup() { return pause_->m_xQuitPopup.Get(); }
    void PauseWithBack() {
        ui().PressBack();
        Frames(1);
        ASSERT_TRUE(pause_->IsShowing());
    }
    void Back() {
        ui().PressBack();
        Frames(2);
    }
    float Travelled() { return ship_->PlayerTravelDistance(); }
    static bool PromptShown() {
        const Object* prompt = ShipReadyPrompt::Get();
        return prompt && prompt->activeSelf();
    }

    Player* ship_ = nullptr;
    PauseMenuUI* pause_ = nullptr;
    std::unique_ptr<UiTestDriver> driver_;
};

TEST_F(PauseFlowTest, FocusLossPausesAndTheBackKeyResumes) {
    Input().Queue(InputEvent{InputEventType::FocusLost});
    Frames(1);
    EXPECT_TRUE(ship_->isPaused);
    EXPECT_TRUE(pause_->IsShowing());
    EXPECT_TRUE(ui().IsHittable(std::string(kPanel) + "/Resume"));
    // Read once the pause has taken hold, so any movement in the 30 frames below shows up as a
    // difference.
    const float z = Travelled();
    Input().Queue(InputEvent{InputEventType::FocusLost});  // again, while paused: nothing changes
    Frames(30);
    EXPECT_FLOAT_EQ(Travelled(), z);
    EXPECT_TRUE(pause_->IsShowing());
    Back();
    EXPECT_FALSE(ship_->isPaused);
    EXPECT_FALSE(PanelObject()->activeSelf());
}

// Escape (the back key) or the app sent to the background while the ship waits to fly: the panel
// comes at once and holds the ready pause; resuming gives the whole ready pause back ("READY" for
// 1.5 s) and only then does the ship fly.
TEST_F(PauseFlowTest, TheReadyPauseAnswersTheBackKeyAndFocusLossAndIsGivenBackWhole) {
    for (InputEventType what : {InputEventType::Back, InputEventType::FocusLost}) {
        SCOPED_TRACE(what == InputEventType::Back ? "back key" : "focus lost");
        ASSERT_TRUE(ship_->isPaused) << "still in the ready pause";
        ASSERT_TRUE(ship_->InReadyPause());
        Frames(20);  // part of the ready pause has passed
        Input().Queue(InputEvent{what});
        Frames(1);
        ASSERT_TRUE(pause_->IsShowing());
        EXPECT_TRUE(ship_->isPaused);
        EXPECT_FALSE(ship_->InReadyPause());
        EXPECT_FALSE(PromptShown()) << "the panel, not the prompt, is up";
        const float z = Travelled();
        Frames(150);  // far longer than the ready pause
        EXPECT_FLOAT_EQ(Travelled(), z);
        EXPECT_TRUE(ship_->isPaused);
        Back();
        EXPECT_FALSE(pause_->IsShowing());
        EXPECT_TRUE(ship_->isPaused) << "the ready pause again";
        EXPECT_TRUE(ship_->InReadyPause());
        EXPECT_TRUE(PromptShown());
        Frames(static_cast<int>(Player::kReadyPauseSeconds * 60) - 10);
        EXPECT_TRUE(ship_->isPaused) << "the whole ready pause, not what was left of it";
        ASSERT_TRUE(FramesUntil([&] { return !ship_->isPaused; }, 1));
        EXPECT_FALSE(PromptShown());
        ship_->RestartReadyPause();  // the next case starts in a ready pause too
        Frames(2);
    }
}

// However the overlay is closed, the panel comes back and the run is still paused under it.
TEST_F(PauseFlowTest, SettingsTakeThePanelsPlaceAndGiveItBack) {
    for (const char* how : {"back key", "back button"}) {
        SCOPED_TRACE(how);
        PauseWithBack();
        ASSERT_TRUE(ui().Click(std::string(kPanel) + "/Settings")) << ui().lastError();
        Frames(2);
        ASSERT_TRUE(SettingsUI::IsOpen());
        EXPECT_FALSE(PanelObject()->activeSelf()) << "the overlay shows in the panel's place";
        EXPECT_TRUE(log_.Contains("Event: OnEnteredScreen: Settings"));

        const float z = Travelled();
        Input().Queue(InputEvent{InputEventType::FocusLost});
        Frames(30);
        EXPECT_TRUE(ship_->isPaused) << "the run stays paused under the overlay";
        EXPECT_FLOAT_EQ(Travelled(), z);
        EXPECT_FALSE(PanelObject()->activeSelf()) << "focus loss does not bring the panel over the overlay";

        if (std::string(how) == "back key")
            Back();
        else {
            ASSERT_TRUE(ui().Click("SettingsCanvas/Panel/BackButton")) << ui().lastError();
            Frames(2);
        }
        EXPECT_FALSE(SettingsUI::IsOpen());
        EXPECT_TRUE(PanelObject()->activeSelf());
        EXPECT_TRUE(pause_->IsShowing()) << "closing the overlay did not also resume the run";
        EXPECT_TRUE(ship_->isPaused);

        ASSERT_TRUE(ui().Click(std::string(kPanel) + "/Resume")) << ui().lastError();
        Frames(10);
        EXPECT_FALSE(ship_->isPaused);
        EXPECT_GT(Travelled(), z);
    }
}

TEST_F(PauseFlowTest, QuitAsksAndCancellingKeepsThePauseAndTheCoins) {
    ship_->m_iCarriedCoins = 12;
    const int banked = SaveDataManager::GetCoins();
    for (const char* how : {"back key", "cancel button", "gamepad start ignored, then cancel"}) {
        SCOPED_TRACE(how);
        PauseWithBack();
        ASSERT_TRUE(ui().Click(std::string(kPanel) + "/Quit")) << ui().lastError();
        ASSERT_TRUE(Popup()->IsShown());
        EXPECT_EQ(ui().ReadText(std::string(kPopup) + "Body"),
                  "The 12 coins you carry are banked and the run ends.");
        EXPECT_FALSE(ui().IsHittable(std::string(kPanel) + "/Resume")) << "the popup covers the panel";

        const std::string h = how;
        if (h == "back key") Back();
        if (h.starts_with("gamepad")) {
            InputEvent start{InputEventType::KeyDown};
            start.key = keys::kGamepadStart;
            Input().Queue(start);
            Frames(1);
            InputEvent up{InputEventType::KeyUp};
            up.key = keys::kGamepadStart;
            Input().Queue(up);
            EXPECT_TRUE(Popup()->IsShown()) << "Start does not resume behind the question";
            EXPECT_TRUE(ship_->isPaused);
        }
        if (h != "back key") {
            ASSERT_TRUE(ui().Click(std::string(kPopup) + "Cancel")) << ui().lastError();
        }
        Frames(2);
        EXPECT_FALSE(Popup()->IsShown());
        EXPECT_TRUE(pause_->IsShowing()) << "the press that closed the popup did not resume the run";
        EXPECT_TRUE(ship_->isPaused);
        EXPECT_EQ(ActiveScene(), "Main");
        EXPECT_EQ(SaveDataManager::GetCoins(), banked);
        EXPECT_EQ(ship_->m_iCarriedCoins, 12);
        Back();  // resume for the next case
        ASSERT_FALSE(ship_->isPaused);
    }
}

TEST_F(PauseFlowTest, ConfirmingTheQuitBanksTheCoinsOnceAndGoesToTheMenu) {
    ship_->m_iCarriedCoins = 9;
    const int banked = SaveDataManager::GetCoins();
    PauseWithBack();
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "/Quit")) << ui().lastError();
    ASSERT_TRUE(ui().Click(std::string(kPopup) + "Confirm")) << ui().lastError();
    // Called before the loop below steps towards the menu, while the panel found in SetUp is still
    // there to be called.
    pause_->QuitToMenu();  // a second confirmation before the menu has loaded
    EXPECT_EQ(SaveDataManager::GetCoins(), banked + 9);
    for (int i = 0; i < 30 && ActiveScene() != "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    // Read again after the menu has loaded to catch a late second deposit, which would make the
    // balance banked + 18 in place of banked + 9.
    EXPECT_EQ(SaveDataManager::GetCoins(), banked + 9);
    EXPECT_EQ(log_.Count("Quitting the run to the main menu"), 1);
    EXPECT_TRUE(log_.Contains("Event: OnEnteredScreen: MainMenu"));
}

// A gamepad alone works the panel: the d-pad moves the focus over its buttons (never onto the
// in-flight controls), A presses, and the question's buttons take the focus while it is asked.
TEST_F(PauseFlowTest, TheGamepadWorksThePanelAndItsQuestion) {
    const auto pad = [&](int key) {
        InputEvent down{InputEventType::KeyDown};
        down.key = key;
        Input().Queue(down);
        Frames(1);
        InputEvent up{InputEventType::KeyUp};
        up.key = key;
        Input().Queue(up);
        Frames(1);
    };
    const auto focused = [] {
        const Selectable* s = UiSystem::Current()->Focused();
        return s ? s->object().name() : std::string();
    };
    pad(keys::kGamepadStart);
    ASSERT_TRUE(pause_->IsShowing());
    pad(keys::kGamepadDpadDown);
    EXPECT_EQ(focused(), "Resume");
    UiSystem::Current()->BuildDrawList();
    const int withFocus = UiSystem::Current()->drawList().TriangleCount();
    pad(keys::kGamepadDpadDown);
    pad(keys::kGamepadDpadDown);
    EXPECT_EQ(focused(), "Quit");
    pad(keys::kGamepadDpadDown);
    EXPECT_EQ(focused(), "Quit") << "nothing below; the fire control is not focusable";
    pad(keys::kGamepadA);
    ASSERT_TRUE(Popup()->IsShown());
    Frames(1);  // the focus follows at the next frame's start
    EXPECT_EQ(focused(), "Confirm");
    pad(keys::kGamepadDpadRight);
    pad(keys::kGamepadA);
    Frames(2);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(focused(), "Quit") << "back where it was";
    pad(keys::kGamepadDpadUp);
    pad(keys::kGamepadDpadUp);
    pad(keys::kGamepadA);
    Frames(2);
    EXPECT_FALSE(ship_->isPaused) << "Resume pressed with A";
    EXPECT_GT(withFocus, 0);
}

}  // namespace
}  // namespace brisal::testing
