// The settings overlay's own sections: the volume sliders heard at once and kept, the steering
// sensitivity and the left-handed switch kept and applied to the level display, and stored
// values outside their range brought back into it.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/PlayerPreferences.h"
#include "ship/Player.h"

namespace brisal {
namespace {

// Follows a setting from its control in the overlay through PlayerPreferences to what it governs:
// the audio device and the music sources, or the place of the level's buttons. The tests never
// close the overlay themselves, so a change has to count as soon as it is made. The last test goes
// round the controls and writes integers straight into the store to see what the getters make of
// them.
constexpr const char* kPanel = "SettingsCanvas/Panel/";

class SettingsSectionsTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        ASSERT_TRUE(Boot());
        Frames(2);
        ui_ = std::make_unique<UiTestDriver>(engine());
    }
    void OpenSettings() {
        ASSERT_TRUE(ui().Click("MenuCanvas/Settings")) << ui().lastError();
        Frames(2);
    }
    UiTestDriver& ui() { return *ui_; }
    std::string Path(const char* name) const { return std::string(kPanel) + name; }

    std::unique_ptr<UiTestDriver> ui_;
};

TEST_F(SettingsSectionsTest, VolumeSlidersAreHeardAtOnceAndKept) {
    OpenSettings();
    ASSERT_TRUE(ui().DragSlider(Path("EffectsVolume"), 1.f, 0.25f)) << ui().lastError();
    ASSERT_TRUE(ui().DragSlider(Path("MusicVolume"), 1.f, 0.f)) << ui().lastError();
    Frames(1);
    // The drag need not land on exactly 25, so the value really stored is kept and used for the
    // exact comparisons below, also after the restart.
    const int effects = PlayerPreferences::EffectsVolume();
    EXPECT_NEAR(effects, 25, 3);
    EXPECT_EQ(PlayerPreferences::MusicVolume(), 0);
    EXPECT_EQ(ui().ReadText(Path("MusicVolumeValue")), "0");
    AudioModule* audio = engine().GetSystem<AudioModule>();
    ASSERT_TRUE(audio && audio->device());
    // Stored as 0 to 100 but applied as 0 to 1, so 25 becomes 0.25.
    EXPECT_NEAR(audio->device()->ListenerVolume(), effects / 100.f, 1e-4);
    int music = 0;
    for (AudioSource* source : engine().FindObjectsOfType<AudioSource>(true)) {
        // A source that ignores the listener volume is out of the effects slider's reach, so it
        // has to carry the music volume itself.
        if (!source->ignoreListenerVolume) continue;
        ++music;
        EXPECT_EQ(source->volume, 0.f) << source->object().name();
    }
    // Without this count the loop would pass even if it found no music source at all.
    EXPECT_GT(music, 0) << "the menu's music source";
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(PlayerPreferences::MusicVolume(), 0);
    EXPECT_EQ(PlayerPreferences::EffectsVolume(), effects);
}

TEST_F(SettingsSectionsTest, LeftHandedPutsFireOnTheLeftAndSlowMotionOnTheRight) {
    OpenSettings();
    EXPECT_EQ(ui().ReadText(Path("LeftHandedState")), "OFF");
    ASSERT_TRUE(ui().Click(Path("LeftHandedSwitch"))) << ui().lastError();
    EXPECT_EQ(ui().ReadText(Path("LeftHandedState")), "ON");
    EXPECT_TRUE(PlayerPreferences::LeftHanded());
    StartGame::QuickLaunchLevel({}, "Test");
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }));
    Frames(2);
    const auto fire = ui().CentreOf("HUDCanvas/SafeArea/FireButton");
    const auto slow = ui().CentreOf("HUDCanvas/SafeArea/SlowMotionButton");
    ASSERT_TRUE(fire && slow);
    // The screen is 1280 wide, so 640 is its middle.
    EXPECT_LT(fire->x, 640.f);
    EXPECT_GT(slow->x, 640.f);
    EXPECT_TRUE(ui().IsHittable("HUDCanvas/SafeArea/FireButton"));
}

// Values out of range (a hand-edited or damaged preference file) are logged and brought back.
TEST_F(SettingsSectionsTest, StoredValuesOutsideTheirRangeAreBroughtBack) {
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer, so the bool getter is wrapped in a lambda without captures to
        // fit.
        int (*read)();
        int expected;
    };
    const Case cases[] = {
        {"SteeringSensitivity", 9999, &PlayerPreferences::SteeringSensitivity, 200},
        {"SteeringSensitivity", -5, &PlayerPreferences::SteeringSensitivity, 50},
        {"MusicVolume", 101, &PlayerPreferences::MusicVolume, 100},
        {"EffectsVolume", -1, &PlayerPreferences::EffectsVolume, 0},
        {"LeftHanded", 7, [] { return PlayerPreferences::LeftHanded() ? 1 : 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs().SetInt(c.key, c.stored);
        log_.Clear();
        EXPECT_EQ(c.read(), c.expected);
        // The log was cleared after the bad value was written, so the one warning comes from the
        // read. That read also repairs the store: 9999 is returned as 200 and 200 is what stays
        // there.
        EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 1);
        EXPECT_EQ(Prefs().GetInt(c.key), c.expected) << "the good value is stored in its place";
    }
}

}  // namespace
}  // namespace brisal
