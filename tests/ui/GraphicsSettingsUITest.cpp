// The settings overlay's graphics panel on the booted game: the graphics choice steps through Auto
// and the presets and is stored; the frame-time switch shows the display at once and is stored.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/FrameTimeDisplay.h"
#include "core/QualityController.h"
#include "platform/PlatformModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/GraphicsSettingsUI.h"
#include "ui/SettingsUI.h"

namespace brisal::testing {
namespace {

// Ends in a slash so that a control's name can be appended directly: "QualityButton" becomes
// "SettingsCanvas/GraphicsPanel/QualityButton".
constexpr const char* kPanel = "SettingsCanvas/GraphicsPanel/";

class GraphicsSettingsUITest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        ASSERT_TRUE(Boot());
        Open();
    }
    // Opens the settings over the main menu. It is called again after a restart and boot, and
    // builds a new driver each time so that clicks go to the engine now running.
    void Open() {
        driver_ = std::make_unique<UiTestDriver>(engine());
        SettingsUI::OnSettingsButtonPressed("MainMenu", nullptr);
        Frames(2);
        ASSERT_TRUE(SettingsUI::IsOpen());
    }
    void Press(const std::string& control) {
        ASSERT_TRUE(ui().Click(kPanel + control)) << ui().lastError();
        Frames(1);
    }
    // A label that can't be read becomes "(none)", so a comparison fails with a readable value.
    std::string Read(const std::string& text) { return ui().ReadText(kPanel + text).value_or("(none)"); }
    UiTestDriver& ui() { return *driver_; }
    // Looked up afresh on each call, so it also works after a restart. The true argument lets it
    // find the display while it is switched off, as the first checks of the switch test need.
    Object* Display() {
        FrameTimeDisplay* display = engine().FindObjectOfType<FrameTimeDisplay>(true);
        return display ? &display->object() : nullptr;
    }

    std::unique_ptr<UiTestDriver> driver_;
};

TEST_F(GraphicsSettingsUITest, TheGraphicsChoiceStepsThroughAutoAndEveryPresetAndIsStored) {
    EXPECT_EQ(Read("QualityButton/Label"), "AUTO");
    // A label's position is its preset number: the first press from Auto gives LOWEST, 0, the
    // sixth HIGHEST, 5, and the seventh wraps to AUTO.
    const std::vector<std::string> labels = {"LOWEST", "LOW", "POOR", "MEDIUM", "HIGH", "HIGHEST", "AUTO"};
    for (size_t i = 0; i < labels.size(); ++i) {
        Press("QualityButton");
        EXPECT_EQ(Read("QualityButton/Label"), labels[i]);
        if (labels[i] == "AUTO") {
            // Auto is kept as the absence of the key, not as a stored number.
            EXPECT_FALSE(Prefs().HasKey(QualityController::kChoiceKey));
            EXPECT_FALSE(QualityController::Get()->pinnedPreset().has_value());
        } else {
            // The fallback of -9 equals no preset, so a missing key can't pass for a stored
            // choice.
            EXPECT_EQ(Prefs().GetInt(QualityController::kChoiceKey, -9), int(i));
            EXPECT_EQ(QualityController::Get()->pinnedPreset(), int(i));
            EXPECT_EQ(Render().renderer().Quality(), int(i)) << "applied at once";
        }
    }
    Press("QualityButton");  // Lowest, held into the next launch
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(QualityController::Get()->level(), QualityController::Lowest);
    EXPECT_EQ(QualityController::Get()->pinnedPreset(), 0);
    Open();
    EXPECT_EQ(Read("QualityButton/Label"), "LOWEST");
}

TEST_F(GraphicsSettingsUITest, TheFrameTimeSwitchShowsTheDisplayAtOnceAndIsStored) {
    ASSERT_NE(Display(), nullptr);
    EXPECT_FALSE(Display()->activeSelf());
    EXPECT_EQ(Read("FrameTimeState"), "OFF");
    Press("FrameTimeSwitch");
    EXPECT_EQ(Read("FrameTimeState"), "ON");
    EXPECT_TRUE(Display()->activeSelf());
    // Gives the display half a second of frames to measure. At 60 frames a second one frame takes
    // 1000 / 60 = 16.7 ms; only the start of the text is compared, so what follows may vary.
    Frames(30);
    const std::string shown = ui().ReadText("FrameTimeDisplay/Strip/Label").value_or("(none)");
    EXPECT_TRUE(shown.starts_with("60 fps  16.7 ms  Highest, preset Medium")) << shown;
    Restart();
    ASSERT_TRUE(Boot());
    ASSERT_NE(Display(), nullptr);
    EXPECT_TRUE(Display()->activeSelf()) << "the switch is kept";
    // Only 0 and 1 are switch values. A 7 reads as off and is overwritten with 0, and the fallback
    // of -1 below tells a written 0 from a missing key.
    Prefs().SetInt(FrameTimeDisplay::kSwitchKey, 7);
    EXPECT_FALSE(FrameTimeDisplay::StoredSwitch());
    EXPECT_EQ(Prefs().GetInt(FrameTimeDisplay::kSwitchKey, -1), 0)
        << "a wrong value is replaced where it is read";
}

// Needs no booted game, since NextChoice works from the number it is given. 5 is the last preset
// and leads to Auto, as do 42 and -7, which lie outside the range, so a bad stored number is
// mended by one press.
TEST(GraphicsChoice, NextChoiceWrapsAndTakesAWrongChoiceBackToAuto) {
    EXPECT_EQ(GraphicsSettingsUI::NextChoice(QualityController::kAutoChoice), 0);
    EXPECT_EQ(GraphicsSettingsUI::NextChoice(4), 5);
    EXPECT_EQ(GraphicsSettingsUI::NextChoice(5), QualityController::kAutoChoice);
    EXPECT_EQ(GraphicsSettingsUI::NextChoice(42), QualityController::kAutoChoice);
    EXPECT_EQ(GraphicsSettingsUI::NextChoice(-7), QualityController::kAutoChoice);
}

}  // namespace
}  // namespace brisal::testing
