// The settings overlay's keys panel, walked through the UI test driver on the booted game: each
// action's key and gamepad button shown, a key chosen and kept, a key another action has refused
// with that action named, the back key cancelling a wait and then closing only the panel, and
// RESET KEYS. Then a run flown with fire and pause moved to other keys: they fire and pause, Space
// no longer fires.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "KeyEvents.h"
#include "core/StartGame.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/KeyBindings.h"
#include "ship/Player.h"
#include "ui/SettingsUI.h"
#include "weapons/Guns.h"

namespace brisal {
namespace {

// The scancodes of the keys a US keyboard prints F, Return and P on.
constexpr int kF = 9;
constexpr int kReturn = 40;
constexpr int kP = 19;

class SettingsKeysTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        ASSERT_TRUE(Boot());
        Frames(2);
        ui_ = std::make_unique<UiTestDriver>(engine());
    }
    void OpenKeysPanel() {
        ASSERT_TRUE(ui().Click("MenuCanvas/Settings")) << ui().lastError();
        Frames(2);
        ASSERT_TRUE(ui().Click("SettingsCanvas/Panel/KeysButton")) << ui().lastError();
        Frames(1);
    }
    // A key tapped by its place: a frame down, a frame up, a frame after.
    void Tap(int scancode) {
        testing::QueueScancode(scancode, true);
        Frames(1);
        testing::QueueScancode(scancode, false);
        Frames(2);
    }
    void Back() {
        ui().PressBack();
        Frames(2);
    }
    std::string Row(const char* action, const char* part) const {
        return std::string("SettingsCanvas/KeysPanel/Rows/") + action + "/" + part;
    }
    std::optional<std::string> Message() { return ui().ReadText("SettingsCanvas/KeysPanel/Message"); }
    UiTestDriver& ui() { return *ui_; }

    std::unique_ptr<UiTestDriver> ui_;
};

TEST_F(SettingsKeysTest, ThePanelChoosesRefusesCancelsAndResetsKeys) {
    OpenKeysPanel();
    EXPECT_TRUE(ui().IsHittable(Row("Fire", "Key"))) << ui().lastError();
    EXPECT_FALSE(ui().IsHittable("SettingsCanvas/Panel/BackButton")) << "the panel covers the overlay";
    EXPECT_EQ(ui().ReadText(Row("Fire", "Key")), "Space");
    EXPECT_EQ(ui().ReadText(Row("Fire", "Pad")), "A / RT");
    EXPECT_EQ(ui().ReadText(Row("SteerUp", "Key")), "Up");
    EXPECT_EQ(ui().ReadText(Row("SteerUp", "Also")), "or W");
    EXPECT_EQ(ui().ReadText(Row("SlowMotion", "Pad")), "LB / LT");
    EXPECT_EQ(ui().ReadText(Row("Bomb", "Pad")), "Y");
    EXPECT_EQ(ui().ReadText(Row("Pause", "Key")), "Escape");

    // Chosen: shown, kept in the preferences.
    ASSERT_TRUE(ui().Click(Row("Fire", "Key"))) << ui().lastError();
    EXPECT_EQ(ui().ReadText(Row("Fire", "Key")), "Press a key…");
    const UiImage* face = ui().Find(Row("Fire", "Key"))->GetComponent<UiImage>();
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->color.x, face->color.z) << "the waiting row lights up";
    Tap(kF);
    EXPECT_LT(face->color.x, face->color.z);
    EXPECT_EQ(ui().ReadText(Row("Fire", "Key")), "F");
    EXPECT_EQ(Message(), "FIRE is now F.");
    EXPECT_EQ(Prefs().GetInt("Key.Fire"), kF);

    // Taken by another action: refused, naming it.
    ASSERT_TRUE(ui().Click(Row("Bomb", "Key")));
    Tap(scancodes::kUp);
    EXPECT_EQ(Message(), "Up is already the key for STEER UP.");
    EXPECT_EQ(ui().ReadText(Row("Bomb", "Key")), "2");
    EXPECT_EQ(KeyBindings::Key(KeyAction::Bomb), scancodes::k2);

    // A second key given away leaves its row.
    ASSERT_TRUE(ui().Click(Row("Missile", "Key")));
    Tap(scancodes::kW);
    EXPECT_EQ(ui().ReadText(Row("Missile", "Key")), "W");
    EXPECT_EQ(ui().ReadText(Row("SteerUp", "Also")), "");

    // The back key cancels a wait, then closes the panel alone, then the overlay.
    ASSERT_TRUE(ui().Click(Row("Airstrike", "Key")));
    Back();
    EXPECT_EQ(ui().ReadText(Row("Airstrike", "Key")), "3");
    EXPECT_EQ(Message(), "No change.");
    Tap(kF);
    EXPECT_EQ(KeyBindings::Key(KeyAction::Airstrike), scancodes::k3) << "no longer waiting";

    ASSERT_TRUE(ui().Click("SettingsCanvas/KeysPanel/ResetButton"));
    EXPECT_EQ(ui().ReadText(Row("Fire", "Key")), "Space");
    EXPECT_EQ(ui().ReadText(Row("Missile", "Key")), "1");
    EXPECT_EQ(ui().ReadText(Row("SteerUp", "Also")), "or W");
    EXPECT_FALSE(Prefs().HasKey("Key.Fire"));

    Back();
    EXPECT_TRUE(SettingsUI::IsOpen());
    EXPECT_FALSE(ui().IsHittable(Row("Fire", "Key")));
    EXPECT_TRUE(ui().IsHittable("SettingsCanvas/Panel/KeysButton"));
    Back();
    EXPECT_FALSE(SettingsUI::IsOpen());
}

// With the keyboard alone: the arrows move the focus to a row's key button and Return presses
// it; while it waits the arrows are keys to choose and leave the focus, and Return chosen as
// the row's key is taken once (its release does not press the focused button again).
TEST_F(SettingsKeysTest, ReturnChosenOnTheFocusedRowIsTakenOnce) {
    OpenKeysPanel();
    Tap(scancodes::kDown);  // shows the focus
    for (int i = 0; i < 3 && ui().ui().Focused() && ui().ui().Focused()->object().name() != "Key"; ++i)
        Tap(scancodes::kUp);
    const Selectable* focused = ui().ui().Focused();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->object().name(), "Key") << "the focus starts on a key button";
    const std::string row = focused->object().transform().parent()->object().name();
    const auto action = [&] {
        for (int i = 0; i < KeyBindings::kActionCount; ++i)
            if (std::string(KeyBindings::PreferenceKey(KeyAction(i))).substr(4) == row) return KeyAction(i);
        return KeyAction::Count;
    }();
    ASSERT_NE(action, KeyAction::Count) << row;
    const auto pressReturn = [&] {
        testing::QueueScancode(kReturn, true, keys::kReturn);
        Frames(1);
        testing::QueueScancode(kReturn, false, keys::kReturn);
        Frames(2);
    };
    pressReturn();
    EXPECT_EQ(ui().ReadText(Row(row.c_str(), "Key")), "Press a key…");
    Tap(row == "SteerUp" ? scancodes::kDown : scancodes::kUp);  // another action's key: refused
    EXPECT_EQ(ui().ui().Focused(), focused) << "a key being chosen does not move the focus";
    pressReturn();
    pressReturn();
    EXPECT_EQ(KeyBindings::Key(action), kReturn);
    EXPECT_EQ(ui().ReadText(Row(row.c_str(), "Key")), "Return") << "no second wait";
}

TEST_F(SettingsKeysTest, FireAndPauseMovedToOtherKeysWorkInTheLevel) {
    OpenKeysPanel();
    ASSERT_TRUE(ui().Click(Row("Fire", "Key")));
    Tap(kF);
    ASSERT_EQ(KeyBindings::Key(KeyAction::Fire), kF);
    ASSERT_TRUE(ui().Click(Row("Pause", "Key")));
    Tap(kP);
    ASSERT_EQ(KeyBindings::Key(KeyAction::Pause), kP);
    // A later launch reads the choice back from the store.
    ui_.reset();
    Restart();
    ASSERT_TRUE(Boot());
    StartGame::QuickLaunchLevel("generator_0", "Test");
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }));
    Player* ship = Player::UserPlayer();
    for (int i = 0; i < 200 && ship->isPaused; ++i) Frames(1);
    ship->isIndestructable = true;
    Guns* guns = ship->GetComponent<Guns>();
    ASSERT_NE(guns, nullptr);
    Frames(10);
    const auto volleysAfter = [&](auto press, auto release) {
        const size_t before = guns->bullets.size();
        press();
        Frames(6);
        const size_t after = guns->bullets.size();
        release();
        Frames(6);
        return after - before;
    };
    EXPECT_EQ(volleysAfter([] { testing::QueueKey(keys::kSpace, true); },
                           [] { testing::QueueKey(keys::kSpace, false); }),
              0u)
        << "Space is no longer the fire key";
    EXPECT_GT(volleysAfter([] { testing::QueueScancode(kF, true, 'f'); },
                           [] { testing::QueueScancode(kF, false, 'f'); }),
              0u);
    // The chosen pause key pauses and resumes; Escape, the back key, still pauses as well.
    Tap(kP);
    EXPECT_TRUE(ship->isPaused);
    Tap(kP);
    EXPECT_FALSE(ship->isPaused);
    ui_ = std::make_unique<UiTestDriver>(engine());
    Back();
    EXPECT_TRUE(ship->isPaused);
}

}  // namespace
}  // namespace brisal
