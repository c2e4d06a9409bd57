// The shared popup, the settings overlay and the main menu's back key, on the booted game with the
// real scenes, pressed through the UI test driver as a finger would.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/SoundEffects.h"
#include "ui/GenericPopupUI.h"
#include "ui/SettingsUI.h"

namespace brisal::testing {
namespace {

// Every test starts on the booted main menu at 1280x720 and finds controls by object path, letting
// frames pass between a press and its check. The popup tests mostly call GenericPopupUI directly
// to reach its template, icon and callbacks; the settings tests open the overlay from the menu and
// judge it by its texts, the stored switches and the log. The driver and the menu pointer belong
// to the engine SetUp booted, so a test that restarts has to drop the driver first and build a new
// one afterwards.
constexpr const char* kQuitPopup = "MenuCanvas/QuitPopup";
constexpr const char* kPanel = "SettingsCanvas/Panel/";

class SettingsAndPopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use driver_
        // and menu_ without checking them again.
        ASSERT_TRUE(Boot());
        Frames(2);
        driver_ = std::make_unique<UiTestDriver>(engine());
        menu_ = ui().Find("MenuCanvas");  // found by path only while shown
        ASSERT_NE(menu_, nullptr);
    }

    UiTestDriver& ui() { return *driver_; }
    // The name check picks the quit popup out of whatever popups are loaded; null when none has
    // that name.
    GenericPopupUI* QuitPopup() {
        // Hidden until activated, so looked up among inactive objects too.
        for (GenericPopupUI* popup : engine().FindObjectsOfType<GenericPopupUI>(true))
            if (popup->object().name() == "QuitPopup") return popup;
        return nullptr;
    }
    // A null result is also how the tests tell that the overlay has closed.
    SettingsUI* Settings() { return engine().FindObjectOfType<SettingsUI>(); }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    void OpenSettingsFromMenu() {
        ASSERT_TRUE(ui().Click("MenuCanvas/Settings")) << ui().lastError();
        Frames(2);
        ASSERT_NE(Settings(), nullptr);
    }
    // Two frames pass so that the press is handled, and whatever it closes is gone, before the
    // caller looks.
    void Back() {
        ui().PressBack();
        Frames(2);
    }

    std::unique_ptr<UiTestDriver> driver_;
    // Kept from SetUp because the path no longer finds the menu once the overlay hides it, which
    // is just when the tests ask for its activeSelf.
    Object* menu_ = nullptr;
};

// Each activation has to format from the kept template and not from the text on show: once the
// body reads "Buy Laser for 250 coins? (Laser)" it has no placeholder left for Magnet and 1200 to
// fill.
TEST_F(SettingsAndPopupTest, PopupBodyIsFormattedFromTheTemplateAsAuthoredEachTime) {
    GenericPopupUI* popup = QuitPopup();
    ASSERT_NE(popup, nullptr);
    // The template as a screen's scene would hold it.
    popup->m_xDescriptionText->SetText("Buy {0} for {1} coins? ({0})");

    popup->Activate2Arg(nullptr, nullptr, "Laser", "250");
    EXPECT_EQ(ui().ReadText(std::string(kQuitPopup) + "/Panel/Body"), "Buy Laser for 250 coins? (Laser)");
    popup->Deactivate();
    popup->Activate2Arg(nullptr, nullptr, "Magnet", "1200");
    EXPECT_EQ(ui().ReadText(std::string(kQuitPopup) + "/Panel/Body"), "Buy Magnet for 1200 coins? (Magnet)");
    // Only {0} has an argument in this call. Both {0} turn into the text "{1}", while the
    // template's own {1} stays because nothing was given for it, so all three places read {1}. The
    // popup is also still shown from the call before, so activating it again without Deactivate
    // must work too.
    popup->Activate1Arg(nullptr, nullptr, "{1}");  // an argument that looks like a placeholder stays text
    EXPECT_EQ(ui().ReadText(std::string(kQuitPopup) + "/Panel/Body"), "Buy {1} for {1} coins? ({1})");
    EXPECT_EQ(popup->m_sCachedText, "Buy {0} for {1} coins? ({0})");
}

TEST_F(SettingsAndPopupTest, TheIconShowsOnlyWhenAPictureIsGiven) {
    GenericPopupUI* popup = QuitPopup();
    ASSERT_NE(popup, nullptr);
    // The icon is made by hand as a sibling of the description text and handed to the popup
    // through m_xIconImage.
    Object* icon = engine().CreateObject("Icon", &popup->m_xDescriptionText->object().parent()->transform());
    icon->AddComponent<RectTransform>()->sizeDelta = {160, 160};
    popup->m_xIconImage.Set(icon->AddComponent<UiImage>());
    // Set before the first activation, so that this is the text the popup takes as its template.
    popup->m_xDescriptionText->SetText("{0} coins");

    popup->ActivateSprite1Arg(nullptr, nullptr, "SwitchOn", "40");
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(popup->m_xIconImage->sprite, "SwitchOn");
    EXPECT_EQ(ui().ReadText(std::string(kQuitPopup) + "/Panel/Body"), "40 coins");
    popup->Deactivate();
    // An empty sprite name means no picture. The icon is still on from the activation before, so
    // the popup has to switch it off, not merely leave it alone, and must open all the same.
    popup->ActivateSprite(nullptr, nullptr, "");
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(SettingsAndPopupTest, ConfirmCancelAndBackRunTheLatestCallbacksOnceAndHideThePopup) {
    GenericPopupUI* popup = QuitPopup();
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* how;
        int confirms, cancels;
    };
    // The back key counts as a cancel, so the last two rows expect the same numbers. All three
    // rounds use one popup object, and each needs the round before to have hidden it.
    for (const Case& c : {Case{"confirm", 1, 0}, Case{"cancel", 0, 1}, Case{"back", 0, 1}}) {
        SCOPED_TRACE(c.how);
        int confirms = 0, cancels = 0, stale = 0;
        popup->ActivateSimple([&] { ++stale; }, [&] { ++stale; });
        popup->ActivateSimple([&] { ++confirms; }, [&] { ++cancels; });  // replaces the first pair
        Frames(1);
        ASSERT_TRUE(ui().IsHittable(std::string(kQuitPopup) + "/Panel/Confirm"));
        EXPECT_FALSE(ui().IsHittable("MenuCanvas/QuickStart")) << "the dimmed layer covers the menu";
        const std::string how = c.how;
        if (how == "confirm") {
            EXPECT_TRUE(ui().Click(std::string(kQuitPopup) + "/Panel/Confirm"));
        }
        if (how == "cancel") {
            EXPECT_TRUE(ui().Click(std::string(kQuitPopup) + "/Panel/Cancel"));
        }
        if (how == "back") Back();
        Frames(2);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(stale, 0);
        EXPECT_FALSE(popup->IsShown());
    }
    // Confirm ran the callback given here and not the quitting one the menu passes, and no back
    // press got past the popup to the game.
    EXPECT_FALSE(engine().QuitRequested());
}

TEST_F(SettingsAndPopupTest, BackOnTheMainMenuAsksThenQuits) {
    Back();
    GenericPopupUI* popup = QuitPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(ui().ReadText(std::string(kQuitPopup) + "/Panel/Body"), "Quit the game?");

    Back();  // cancels; the same press does not open it again
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(engine().QuitRequested());

    // Opening it once more after a cancel shows that the popup can be used again; only Confirm may
    // raise the quit request.
    Back();
    ASSERT_TRUE(popup->IsShown());
    ASSERT_TRUE(ui().Click(std::string(kQuitPopup) + "/Panel/Confirm")) << ui().lastError();
    EXPECT_TRUE(log_.Contains("Quitting app"));
    EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(SettingsAndPopupTest, SettingsFromTheMenuHidesItAndBackRestoresIt) {
    OpenSettingsFromMenu();
    EXPECT_TRUE(log_.Contains("Event: OnEnteredScreen: Settings"));
    EXPECT_FALSE(menu_->activeSelf());
    EXPECT_EQ(ui().ReadText(std::string(kPanel) + "MusicState"), "ON");

    // The back key closes the overlay, not the menu's quit popup under it.
    log_.Clear();
    Back();
    EXPECT_EQ(engine().FindObjectOfType<SettingsUI>(), nullptr);
    // A single scene left means the overlay's scene was unloaded, not just hidden.
    EXPECT_EQ(engine().scenes().sceneCount(), 1);
    EXPECT_TRUE(menu_->activeSelf());
    EXPECT_FALSE(QuitPopup()->IsShown());
    // The log was cleared while the overlay was open, so this entry can only come from the return
    // to the menu, not from the boot.
    EXPECT_TRUE(log_.Contains("Event: OnEnteredScreen: MainMenu"));

    // And it opens again, through its back button this time.
    OpenSettingsFromMenu();
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "BackButton")) << ui().lastError();
    Frames(2);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_TRUE(menu_->activeSelf());
}

TEST_F(SettingsAndPopupTest, SwitchesAreStoredAndSurviveARestart) {
    // Both switches must start on, or the OFF states below would prove nothing about the clicks.
    ASSERT_TRUE(SaveDataManager::IsMusicEnabled());
    ASSERT_TRUE(SaveDataManager::IsSFXEnabled());
    OpenSettingsFromMenu();
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "MusicSwitch")) << ui().lastError();
    // Three clicks take the effects switch from on to off, on and off again, so it is seen to work
    // both ways and still ends at OFF like the music.
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "SFXSwitch")) << ui().lastError();
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "SFXSwitch"));
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "SFXSwitch"));
    EXPECT_EQ(ui().ReadText(std::string(kPanel) + "MusicState"), "OFF");
    EXPECT_EQ(ui().ReadText(std::string(kPanel) + "SFXState"), "OFF");
    EXPECT_FALSE(SaveDataManager::IsMusicEnabled());
    EXPECT_FALSE(SaveDataManager::IsSFXEnabled());
    Back();  // asks for the save, written on the next frame
    Frames(2);

    driver_.reset();  // it belongs to the engine that goes
    Restart();
    ASSERT_TRUE(Boot());
    // Read before the overlay is opened again, so the values come from the save and not from
    // anything the overlay does.
    EXPECT_FALSE(SaveDataManager::IsMusicEnabled());
    EXPECT_FALSE(SaveDataManager::IsSFXEnabled());
    driver_ = std::make_unique<UiTestDriver>(engine());
    Frames(2);
    ASSERT_NE(SoundEffects::Get(), nullptr);
    EXPECT_FALSE(SoundEffects::Get()->source()->enabled()) << "the menu applies the stored switch";
    OpenSettingsFromMenu();
    EXPECT_EQ(ui().ReadText(std::string(kPanel) + "MusicState"), "OFF");
    EXPECT_EQ(ui().ReadText(std::string(kPanel) + "SFXState"), "OFF");
}

// Sound effects off silencing every source is pinned in tests/ui/SoundTest.cpp, with the kept
// objects and the pool.

TEST_F(SettingsAndPopupTest, ClosingWithoutTouchingASwitchAsksForNoSave) {
    OpenSettingsFromMenu();
    SettingsUI* settings = Settings();
    // Taken from the component's reference because a path finds an object only while it is shown.
    Object* credits = settings->m_xCreditsPanel.Get();
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(ui().Click(std::string(kPanel) + "CreditsButton"));
    EXPECT_TRUE(credits->activeSelf());
    EXPECT_FALSE(ui().IsHittable(std::string(kPanel) + "BackButton")) << "the credits cover the panel";
    ASSERT_TRUE(ui().Click("SettingsCanvas/CreditsPanel/CloseButton"));
    EXPECT_FALSE(credits->activeSelf());
    log_.Clear();
    Back();
    EXPECT_EQ(Settings(), nullptr);
    // Back asks for a save when a switch was changed, as the restart test relies on. Opening and
    // closing the credits is no such change, so the log, cleared just before Back, must stay
    // without one.
    EXPECT_FALSE(log_.Contains("SaveDataManager::Save"));
}

TEST_F(SettingsAndPopupTest, OnlyHttpAndHttpsAddressesAreOpened) {
    OpenSettingsFromMenu();
    SettingsUI* settings = Settings();
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched whatever its case, so HTTP passes. A good scheme is not enough,
    // though: the address with a space in it is refused, and so is an empty one.
    for (const Case& c :
         {Case{"https://brisal.example/privacy", true}, Case{"HTTP://brisal.example/", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false},
          Case{"https://brisal.example/a b", false}, Case{"tel:123", false}}) {
        SCOPED_TRACE(c.url);
        log_.Clear();
        // Changed on the live component between clicks, so the button has to read the address when
        // it is pressed.
        settings->m_sPrivacyPolicyURL = c.url;
        ASSERT_TRUE(ui().Click(std::string(kPanel) + "PrivacyButton"));
        // Tests run without a desktop: an address that would be opened is logged as such.
        EXPECT_EQ(log_.ContainsSubstring("(headless: not opened)"), c.opened);
        // The two checks are opposites: each address must leave exactly one of the two traces, and
        // one dropped without a word would fail here.
        EXPECT_EQ(log_.ContainsSubstring("refused"), !c.opened);
    }
}

}  // namespace
}  // namespace brisal::testing
