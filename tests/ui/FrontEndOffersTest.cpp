// The hangar's and the pre-game screen's offers and overlay buttons on the booted game: the video
// offers follow the video service (the hangar puts coins first, the pre-game screen the power-up),
// an overlay screen hides the hangar's content and hands it back, and the bounce flag of the
// front-end buttons moves their animator.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "rewards/DailyRewardsInitialise.h"
#include "rewards/RoundTripDateText.h"
#include "services/AdvertisingManager.h"
#include "shared/OverlayHost.h"
#include "shared/PickupKind.h"
#include "tutorial/TutorialManager.h"
#include "ui/GenericUI.h"
#include "ui/HangarUI.h"
#include "ui/MainMenuUI.h"
#include "ui/PreGameUI.h"
#include "ui/ScreenFixture.h"

namespace brisal::testing {
namespace {

// A video service with the two offers' placements ready or not, as a case says.
class ReadyVideos : public VideoAdService {
public:
    ReadyVideos(bool coins, bool powerUp) : coins_(coins), powerUp_(powerUp) {}
    // A placement outside the two offers answers false, so whatever else asks for a video finds
    // none ready.
    bool IsReady(Placement p) override {
        return (p == Placement::PromptAdForCoins && coins_) ||
               (p == Placement::PromptPreGameReward && powerUp_);
    }
    // The callback is dropped without being called: no video plays and no reward arrives, so the
    // cases judge the offers by their buttons alone.
    void Show(Placement, AdResultCallback) override {}

private:
    bool coins_, powerUp_;
};

// One row of an offer table. The first three flags are the situation Arrange sets up, the last two
// the buttons a screen must show for it. The hangar, pre-game and menu tables share the type but
// not the answers: with both videos ready the hangar shows the coins, the other two the power-up.
struct OfferCase {
    const char* name;
    bool coinsReady, powerUpReady, boostWaiting;
    bool coinsShown, powerUpShown;
};

// Puts a new service in place of the one before. The callers step a frame before they look, which
// gives the screen the chance to follow the change.
void UseVideos(bool coins, bool powerUp) {
    AdvertisingManager::Get()->SetVideoService(std::make_shared<ReadyVideos>(coins, powerUp));
}

// The video service and the waiting power-up as a case says.
void Arrange(const OfferCase& c) {
    UseVideos(c.coinsReady, c.powerUpReady);
    // A waiting power-up stays in the save from one case to the next, so a case without one has to
    // take it out. The consumed value itself is of no interest.
    if (c.boostWaiting)
        SaveDataManager::SetVideoAdBoost(PickupKind::TwinShot);
    else
        SaveDataManager::GetAndConsumeVideoAdBoost();
}

// Starts each case in the hangar scene. hangar() dereferences the current screen, so it may be
// used only once ScreenUp holds.
class HangarOffersTest : public ScreenTest {
protected:
    HangarOffersTest() : ScreenTest("Hangar") {}
    bool ScreenUp() const override { return HangarUI::Current() != nullptr; }
    HangarUI& hangar() { return *HangarUI::Current(); }
};

// A waiting power-up holds back the offer of another: with only the power-up video ready, the
// button shows in the third case and is gone in the fourth. It does not hold back the coins, which
// the fifth case shows with a power-up still waiting.
TEST_F(HangarOffersTest, AtMostOneOfferShowsAndTheCoinsComeFirst) {
    const OfferCase cases[] = {
        {"no videos", false, false, false, false, false},
        {"both ready", true, true, false, true, false},
        {"only the power-up", false, true, false, false, true},
        {"a power-up already waiting", false, true, true, false, false},
        {"only coins", true, false, true, true, false},
    };
    // The lesson is put out of the way before the first case, so the offers are judged in a hangar
    // without it.
    TutorialManager::SkipAllTutorials();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c);
        Frames(1);
        EXPECT_EQ(Shown("HangarCanvas/ButtonTray/AdForCoins"), c.coinsShown);
        EXPECT_EQ(Shown("HangarCanvas/ButtonTray/AdForEquipment"), c.powerUpShown);
    }
    // The pages keep the offers out of the way.
    UseVideos(true, true);
    // The coins video is ready, and that was enough to show its button in the last case, so only
    // the change of page can account for the button being hidden now.
    hangar().SetUpgradeMode(HangarUI::UpgradeMode::EQUIP);
    Frames(1);
    EXPECT_FALSE(Shown("HangarCanvas/ButtonTray/AdForCoins"));
}

TEST_F(HangarOffersTest, AnOverlayHidesTheHangarAndHandsItBack) {
    // The light is found while the hangar still shows its content, and the same pointer is read
    // again after hiding and after the return.
    Light* light = nullptr;
    if (Object* o = ui().Find("HangarLight")) light = o->GetComponent<Light>();
    ASSERT_NE(light, nullptr);

    // Hides the content directly, without loading an overlay scene, so this half covers just the
    // hangar's side and the way back through the host. The daily reward below goes through a real
    // overlay.
    hangar().SetEnableHangarContent(false);
    Frames(1);
    EXPECT_FALSE(hangar().contentShown());
    EXPECT_FALSE(Shown("HangarCanvas/ButtonTray/Play"));
    EXPECT_FALSE(Shown("HangarCanvas/MainView"));
    EXPECT_FALSE(Shown("HangarCanvas/ShipInfo"));
    EXPECT_FALSE(light->enabled());

    // The overlay closes through the host the hangar registered, on the page it was on.
    EXPECT_TRUE(OverlayHost::Return());
    Frames(1);
    EXPECT_TRUE(hangar().contentShown());
    EXPECT_TRUE(Shown("HangarCanvas/ButtonTray/Play"));
    EXPECT_TRUE(Shown("HangarCanvas/ShipInfo"));
    EXPECT_TRUE(light->enabled());
    // The daily reward opens over the hangar and its way back hands the content back.
    EXPECT_TRUE(Shown("HangarCanvas/ButtonTray/DailyReward"));
    EXPECT_FALSE(Shown("HangarCanvas/ButtonTray/Leaderboard"));
    DailyRewardsInitialise::FetchWorldTime();
    hangar().OnDailyRewardButtonClicked();
    Frames(2);
    EXPECT_FALSE(hangar().contentShown());
    // The reward screen is loaded on top of the hangar rather than in its place, so two scenes are
    // open until its back button closes one.
    EXPECT_EQ(engine().scenes().sceneCount(), 2);
    ASSERT_TRUE(ui().Click("DailyRewardsCanvas/MainPanel/BackButton")) << ui().lastError();
    Frames(2);
    EXPECT_TRUE(hangar().contentShown());
    EXPECT_EQ(engine().scenes().sceneCount(), 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(HangarOffersTest, TheBounceFlagMovesTheButtonsAnimator) {
    ASSERT_NE(hangar()._dailyRewardButton.Get(), nullptr);
    Object* button = &hangar()._dailyRewardButton.Get()->object();
    // Made active whatever the hangar decided for it, so the animator can be tested without
    // depending on that choice.
    button->SetActive(true);
    Animator* animator = button->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    animator->Advance(0.f);
    ASSERT_TRUE(animator->HasController());
    // Setting the flag alone does not change the state; the animator acts on it at its next
    // advance, which the test makes by hand in steps of 0.05 seconds.
    GenericUI::SetButtonBounce(button, true);
    animator->Advance(0.05f);
    EXPECT_TRUE(animator->IsInState("Bounce"));
    // This call takes no flag and works out the answer itself. The button was bouncing just
    // before, so reaching Rest shows that the call cleared the flag.
    GenericUI::SetUpgradeButtonBounce(button);
    animator->Advance(0.05f);
    EXPECT_TRUE(animator->IsInState("Rest"));
    // Nothing claimed yet: a reward waits and the button bounces; claimed a moment ago, it rests.
    GenericUI::SetDailyRewardButtonBounce(button);
    EXPECT_TRUE(animator->GetBool("Bounce"));
    // The claim time is stored in the round-trip text form and taken from the device clock, so
    // practically no time has passed since the claim when the next call reads it.
    Prefs().SetString("LastDailyRewardTime", FormatRoundTrip(DailyRewardsInitialise::DeviceNow()));
    GenericUI::SetDailyRewardButtonBounce(button);
    EXPECT_FALSE(animator->GetBool("Bounce"));
}

class PreGameOffersTest : public ScreenTest {
protected:
    PreGameOffersTest() : ScreenTest("PreGame") {}
    bool ScreenUp() const override { return PreGameUI::Current() != nullptr; }
    PreGameUI& screen() { return *PreGameUI::Current(); }
};

// A waiting power-up turns the choice around: with both videos ready the power-up is offered, and
// with one already waiting the coins take its place.
TEST_F(PreGameOffersTest, ThePowerUpComesFirstAndItsVideoButtonBelongsToTheChallenges) {
    const OfferCase cases[] = {
        {"no videos", false, false, false, false, false},
        {"both ready", true, true, false, false, true},
        {"a power-up already waiting", true, true, true, true, false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c);
        Frames(1);
        EXPECT_EQ(Shown("PreGameCanvas/ButtonTray/AdForCoins"), c.coinsShown);
        EXPECT_EQ(Shown("PreGameCanvas/ButtonTray/AdForEquipment"), c.powerUpShown);
        EXPECT_FALSE(Shown("PreGameCanvas/ButtonTray/VideoAd"));
    }
    // The last case left a power-up waiting, which would hide AdForEquipment by itself. With it
    // consumed and both videos still ready, the opening page would offer the power-up, so its
    // absence below is due to the challenges page.
    SaveDataManager::GetAndConsumeVideoAdBoost();
    screen().SetMode(PreGameUI::PreGameMode::CHALLENGES);
    Frames(1);
    EXPECT_TRUE(Shown("PreGameCanvas/ButtonTray/VideoAd"));
    EXPECT_FALSE(Shown("PreGameCanvas/ButtonTray/AdForEquipment"));
}

TEST_F(PreGameOffersTest, AnOverlayRemembersThePageItCoveredAndGivesItBack) {
    screen().SetMode(PreGameUI::PreGameMode::CHALLENGES);
    screen().HidePregameContent();
    Frames(1);
    EXPECT_EQ(screen().mode(), PreGameUI::PreGameMode::ANIMALS);
    EXPECT_FALSE(Shown("PreGameCanvas/ButtonTray"));
    screen().HidePregameContent();  // a second cover keeps the page under the first
    // A single return undoes both covers. The mode was already ANIMALS at the second one, so had
    // that cover stored the current mode, ANIMALS would come back here instead of CHALLENGES.
    EXPECT_TRUE(OverlayHost::Return());
    Frames(1);
    EXPECT_EQ(screen().mode(), PreGameUI::PreGameMode::CHALLENGES);
    EXPECT_TRUE(Shown("PreGameCanvas/ButtonTray"));
    EXPECT_TRUE(Shown("PreGameCanvas/ButtonTray/Settings"));
}

class MainMenuOffersTest : public ScreenTest {
protected:
    MainMenuOffersTest() : ScreenTest("MainMenu") {}
    // Any active scene counts as up here; unlike the other two fixtures, this one does not ask for
    // the screen's own object.
    bool ScreenUp() const override { return Engine::Get().scenes().GetActiveScene() != nullptr; }
};

TEST_F(MainMenuOffersTest, ThePowerUpComesFirstAndOnlyOnceTheLessonIsDone) {
    const OfferCase cases[] = {
        {"no videos", false, false, false, false, false},
        {"both ready", true, true, false, false, true},
        {"a power-up already waiting", true, true, true, true, false},
    };
    TutorialManager::SkipAllTutorials();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c);
        Frames(1);
        EXPECT_EQ(Shown("MenuCanvas/AdForCoins"), c.coinsShown);
        EXPECT_EQ(Shown("MenuCanvas/AdForEquipment"), c.powerUpShown);
    }
    EXPECT_FALSE(Shown("MenuCanvas/Leaderboard")) << "nobody is signed in";
}

}  // namespace
}  // namespace brisal::testing
