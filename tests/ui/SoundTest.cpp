// The game's sound on the booted game: every button clicks through the one shared player (also
// buttons no screen code knows about), the sound-effects switch silences every source (inactive
// and parked ones too, never the music), the menus' music follows the screens and the music
// switch, and the run's hits, explosions and deaths play their clips.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/FrontendMusic.h"
#include "core/StartGame.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/GameObjectManager.h"
#include "shared/SoundEffects.h"
#include "ship/Player.h"
#include "ui/SettingsUI.h"

namespace brisal::testing {
namespace {

// Boots the whole game and judges its sound by the state of the sound objects (play count, last
// clip, playing, mute and enabled) instead of by recorded output. Every test starts with a booted
// game, a UI driver and an existing shared player. The helpers change scene, open or close the
// settings or launch a run, then step frames so the change has taken hold before the test goes on.
// Click tests compare the shared player's count just before and just after a press; switch tests
// change a setting and then look at the sources themselves.
class SoundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1920, 1080);
        ASSERT_TRUE(Boot());
        Frames(2);
        driver_ = std::make_unique<UiTestDriver>(engine());
        // Clicks() uses the shared player without a null check. A fatal failure here keeps gtest
        // from running the test's body.
        ASSERT_NE(SoundEffects::Get(), nullptr);
    }
    UiTestDriver& ui() { return *driver_; }
    // Counts every play of the shared player, not clicks alone, so a test must read it right
    // before the press and compare the difference.
    int Clicks() { return SoundEffects::Get()->playCount(); }
    void Go(const char* scene) {
        engine().scenes().LoadScene(scene);
        Frames(2);
    }
    // Calls the handler directly, so a test can open the panel without pressing a button of the
    // current scene.
    void OpenSettings() {
        SettingsUI::OnSettingsButtonPressed("Test", nullptr);
        Frames(2);
    }
    void CloseSettings() {
        ui().PressBack();
        Frames(2);
    }
    // Every effect source of every loaded scene and of the kept objects, inactive ones included.
    std::vector<AudioSource*> EffectSources() {
        std::vector<AudioSource*> out;
        // Sources that ignore the listener's volume are left out, because the effects switch is
        // not expected to mute them.
        for (AudioSource* s : engine().FindObjectsOfType<AudioSource>(true))
            if (!s->ignoreListenerVolume) out.push_back(s);
        return out;
    }
    // Returns null if no ship has appeared after 120 frames, so callers must check the result
    // before using it.
    Player* EnterLevel() {
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        return Player::UserPlayer();
    }

    std::unique_ptr<UiTestDriver> driver_;
};

TEST_F(SoundTest, EveryButtonClicksOnceThroughTheSharedPlayer) {
    struct Case {
        const char* scene;
        const char* button;
        // True for buttons that sit on the settings panel, which must be open before they can be
        // pressed.
        bool opensSettings;
    };
    for (const Case& c : {Case{"MainMenu", "MenuCanvas/Settings", false},
                          Case{"MainMenu", "SettingsCanvas/Panel/MusicSwitch", true},
                          Case{"MainMenu", "SettingsCanvas/Panel/CreditsButton", true},
                          Case{"Hangar", "HangarCanvas/ButtonTray/Play", false},
                          Case{"FortuneWheel", "WheelCanvas/SpinButton", false}}) {
        SCOPED_TRACE(c.button);
        Go(c.scene);
        if (c.opensSettings) OpenSettings();
        // Read after the scene and the panel are in place, so any sound made on the way there is
        // not counted.
        const int before = Clicks();
        ASSERT_TRUE(ui().Click(c.button)) << ui().lastError();
        // Exactly one more: this catches a silent button as well as one whose own handler plays a
        // second click. No frame is stepped between the press and these checks, so no later sound
        // can replace the last clip.
        EXPECT_EQ(Clicks(), before + 1);
        EXPECT_EQ(SoundEffects::Get()->lastClip(), SoundEffects::kUIClick);
        EXPECT_TRUE(SoundEffects::Get()->source()->IsPlaying());
        Frames(2);
        // Asks the game instead of c.opensSettings, since the pressed button may have opened the
        // panel itself.
        if (SettingsUI::IsOpen()) CloseSettings();
        Go("MainMenu");
    }
}

// A button made by code no screen knows about clicks as well; a held control (announceClicks
// off) and one that is not clickable stay silent.
TEST_F(SoundTest, AnyNewButtonClicksButHeldAndDisabledOnesDoNot) {
    Object* canvas = ui().Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    struct Case {
        const char* name;
        bool announces, interactable;
        int clicks;
    };
    // The buttons stand at -700, -400 and -100. Each is 200 wide, which leaves gaps of 100, so
    // none covers another.
    float x = -700;
    for (const Case& c : {Case{"NewButton", true, true, 1}, Case{"HeldControl", false, true, 0},
                          Case{"GreyedOut", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        Object* o = engine().CreateObject(c.name, &canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = {x, 300};
        rt->sizeDelta = {200, 120};
        x += 300;
        o->AddComponent<UiImage>();
        Button* b = o->AddComponent<Button>();
        b->announceClicks = c.announces;
        b->SetInteractable(c.interactable);
        Frames(1);
        const int before = Clicks();
        // The result is not asserted, because the driver may refuse a button that is not
        // clickable; only the count of clicks matters.
        ui().Click(std::string("MenuCanvas/") + c.name);
        EXPECT_EQ(Clicks(), before + c.clicks);
    }
}

TEST_F(SoundTest, SoundEffectsOffSilencesEverySourceInactiveAndParkedOnesToo) {
    // An effect parked in the pool and a source on an inactive object of the menu.
    Object* parked = GameObjectManager::Spawn(TemplateRef("Effects/Explosion"), Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(parked, nullptr);
    // A delay of 0 parks the effect at once, so it is already in the pool when the switch is
    // pressed.
    GameObjectManager::Despawn(parked, 0);
    Object* hidden = engine().CreateObject("HiddenSpeaker");
    hidden->AddComponent<AudioSource>()->clip = "Audio/Coin";
    hidden->SetActive(false);
    FrontendMusic* music = FrontendMusic::Get();
    ASSERT_NE(music, nullptr);
    // Without this, the later check that the music plays on could not tell whether the effects
    // switch had stopped it.
    ASSERT_TRUE(music->IsPlaying());

    OpenSettings();
    ASSERT_TRUE(ui().Click("SettingsCanvas/Panel/SFXSwitch")) << ui().lastError();
    // The switch toggles, so this confirms that the press turned effects off and not on.
    ASSERT_FALSE(SaveDataManager::IsSFXEnabled());
    const std::vector<AudioSource*> sources = EffectSources();
    // Keeps the loop below from passing on an empty or nearly empty list.
    EXPECT_GE(sources.size(), 4u) << "the shared player, the parked explosion, the hidden speaker, ...";
    for (AudioSource* s : sources) {
        SCOPED_TRACE(s->object().name());
        EXPECT_FALSE(s->enabled());
        EXPECT_TRUE(s->mute);
    }
    EXPECT_TRUE(music->IsPlaying()) << "the music follows its own switch";
    EXPECT_FALSE(SoundEffects::Play(SoundEffects::kCoin));
    const int before = Clicks();
    ASSERT_TRUE(ui().Click("SettingsCanvas/Panel/CreditsButton"));
    EXPECT_EQ(Clicks(), before) << "no click is heard while effects are off";
    Object* reused = GameObjectManager::Spawn(TemplateRef("Effects/Explosion"), Vec3(0), Quat(1, 0, 0, 0));
    // The same object must come back; a newly made one would say nothing about a parked source.
    ASSERT_EQ(reused, parked);
    EXPECT_TRUE(reused->GetComponent<AudioSource>()->mute) << "an effect taken from the pool stays silent";
    // Parked again, so the last loop also finds it in the pool when effects are back on.
    GameObjectManager::Despawn(reused, 0);

    // The credits panel was opened by the press above; it is closed before the switch beneath is
    // pressed again.
    ASSERT_TRUE(ui().Click("SettingsCanvas/CreditsPanel/CloseButton"));
    ASSERT_TRUE(ui().Click("SettingsCanvas/Panel/SFXSwitch"));
    // Gathered anew instead of reusing the earlier list, so sources made or removed since then are
    // accounted for.
    for (AudioSource* s : EffectSources()) {
        SCOPED_TRACE(s->object().name());
        EXPECT_TRUE(s->enabled());
        EXPECT_FALSE(s->mute);
    }
    EXPECT_TRUE(SoundEffects::Play(SoundEffects::kCoin));
}

// The menus' tune through screens and switches: on the menus unless music is off, never in a run.
TEST_F(SoundTest, MenuMusicFollowsTheScreensAndTheMusicSwitch) {
    FrontendMusic* music = FrontendMusic::Get();
    ASSERT_NE(music, nullptr);
    struct Step {
        const char* what;
        const char* scene;  // null: switch the music instead
        // The music setting expected after the step. Only a step without a scene applies it, so a
        // scene step must repeat the value already in force.
        bool musicOn;
        bool playing;
    };
    // The order matters, as each step starts from the scene and setting the one before it left.
    // For example, "a run with music off" relies on the switch made in the hangar.
    const Step steps[] = {
        {"booted onto the menu", nullptr, true, true},
        {"music off", nullptr, false, false},
        {"music on again", nullptr, true, true},
        {"into a run", "Main", true, false},
        {"on to the hangar", "Hangar", true, true},
        {"music off in the hangar", nullptr, false, false},
        {"a run with music off", "Main", false, false},
        {"back to the menu, still off", "MainMenu", false, false},
        {"on at the menu", nullptr, true, true},
        {"fortune wheel", "FortuneWheel", true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.scene) {
            // A run goes through EnterLevel, which picks a level and waits for the ship, instead
            // of a plain scene load.
            if (std::string(s.scene) == "Main")
                ASSERT_NE(EnterLevel(), nullptr);
            else
                Go(s.scene);
        } else if (SaveDataManager::IsMusicEnabled() != s.musicOn) {
            // Reached only when the setting differs, so the first step changes nothing and just
            // checks the state after booting.
            SaveDataManager::SetMusicEnabled(s.musicOn);
        }
        Frames(1);
        EXPECT_EQ(music->IsPlaying(), s.playing);
        // Mute follows the setting alone, while playing also needs a menu scene: "into a run"
        // expects a source that is not muted and yet not playing.
        EXPECT_EQ(music->source()->mute, !s.musicOn);
        EXPECT_EQ(music->m_bInFrontend, ActiveScene() != "Main");
    }
    // Asked after five scene changes and with inactive objects included, so a second player left
    // behind by a load would be counted.
    EXPECT_EQ(engine().FindObjectsOfType<FrontendMusic>(true).size(), 1u)
        << "one player for the whole process";
}

TEST_F(SoundTest, HitsExplosionsAndDeathsPlayTheirClips) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    // The hits are dealt only once the ship has left its starting pause.
    ASSERT_TRUE(FramesUntil([&] { return !ship->isPaused; }, 10));
    // Full enough that the hit of 10 is survived and the hit clip stays the last one played; the
    // later hit of 1000 is meant to kill.
    ship->shield = 100;
    ship->OnDamage(10, "EnemyBullet");
    EXPECT_EQ(SoundEffects::Get()->lastClip(), SoundEffects::kShipHit);
    Object* fx = GameObjectManager::Spawn(TemplateRef("Effects/Explosion"), Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(fx, nullptr);
    // Effects sound from their own source, so that source is asked here and not the shared
    // player's last clip.
    EXPECT_TRUE(fx->GetComponent<AudioSource>()->IsPlaying()) << "an explosion bangs as it appears";
    Object* flash = GameObjectManager::Spawn(TemplateRef("Effects/EnemyHitFlash"), Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->GetComponent<AudioSource>()->IsPlaying()) << "a shot striking an enemy knocks";
    ship->OnDamage(1000, "Mine");
    EXPECT_TRUE(ship->isDead);
    // The last clip must be the death, so a hit sound from the same blow may not come after it.
    EXPECT_EQ(SoundEffects::Get()->lastClip(), SoundEffects::kShipDeath);
}

}  // namespace
}  // namespace brisal::testing
