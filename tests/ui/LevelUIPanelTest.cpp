// The display's parts that come and go: the special-ability panel around slow motion, the
// ability buttons' "used" highlights, the challenge banner's queue and timing, and the
// skip-tutorial popup's pause.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "goals/ChallengesManager.h"
#include "persistence/PlayerStats.h"
#include "platform/render/EffectsTypes.h"
#include "ui/GenericPopupUI.h"
#include "ui/LevelUIFixture.h"

namespace brisal::testing {
namespace {

using CT = ChallengeData::CHALLENGE_TYPE;

// The description and the achieved text both carry the id, so a banner's text alone tells which
// challenge it is for and which of the two was picked: "Goal ch07" while under way, "Done ch07"
// once reached. isComplete keeps its default; a test that needs it sets it afterwards.
ChallengeData Challenge(const char* id, int target, CT type = CT::SHOOTING, bool yesNo = false) {
    ChallengeData c;
    c.id = id;
    c.description = std::string("Goal ") + id;
    c.achievedDescription = std::string("Done ") + id;
    c.targetValue = target;
    c.chType = type;
    c.booleanChallenge = yesNo;
    return c;
}

// The switch to the achieved text is pinned on both sides of the target: with a target of 20, a
// value of 19 still gives "Goal ch07 (19/20)", while 20 and 25 give "Done ch07". A yes/no goal
// drops the bracketed count, so 120 of 500 reads just "Goal ch03".
TEST(LevelUIBanner, TextShowsProgressExceptForYesNoGoals) {
    struct Case {
        const char* what;
        ChallengeData data;
        int value;
        std::string text;
    };
    const Case cases[] = {
        {"in progress", Challenge("ch07", 20), 7, "Goal ch07 (7/20)"},
        {"one short", Challenge("ch07", 20), 19, "Goal ch07 (19/20)"},
        {"reached", Challenge("ch07", 20), 20, "Done ch07"},
        {"passed", Challenge("ch07", 20), 25, "Done ch07"},
        {"yes/no in progress", Challenge("ch03", 500, CT::TRAVEL, true), 120, "Goal ch03"},
        {"yes/no reached", Challenge("ch03", 500, CT::TRAVEL, true), 500, "Done ch03"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelUI::BannerText({c.data, c.value}), c.text) << c.what;
}

// A shooting goal earns a banner at any value above 0 tried here, while distance and coin goals
// wait until the target is met: 40 of 900 and 99 of 100 are held back, 900 and 100 are queued. An
// id with a suffix, such as ch06_big, is held back just like ch06.
TEST(LevelUIBanner, WhichUpdatesAreWorthABanner) {
    // Tried with values below its target of 3, so only the flag can make it count as done: 1 is
    // queued, yet 0 is still turned down, which shows that the zero check wins over the flag.
    ChallengeData marked = Challenge("ch12", 3);
    marked.isComplete = true;
    struct Case {
        const char* what;
        ChallengeData data;
        int value;
        bool queued;
    };
    const Case cases[] = {
        {"shooting in progress", Challenge("ch07", 20), 3, true},
        {"counter at 0", Challenge("ch07", 20), 0, false},
        {"distance in progress", Challenge("ch02", 900, CT::TRAVEL), 40, false},
        {"distance reached", Challenge("ch02", 900, CT::TRAVEL), 900, true},
        {"coins in progress", Challenge("ch06", 100, CT::MANEUVER), 99, false},
        {"coins in progress, suffixed id", Challenge("ch06_big", 500, CT::MANEUVER), 12, false},
        {"coins reached", Challenge("ch06", 100, CT::MANEUVER), 100, true},
        {"marked complete", marked, 1, true},
        {"marked complete, counter at 0", marked, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelUI::ShouldQueue(c.data, c.value), c.queued) << c.what;
}

// The display with its slow-motion panel, ability buttons, banner (with the game's banner
// animation) and skip-tutorial popup, over the services it listens to.
class LevelUIPanelTest : public LevelUITest {
protected:
    // The effects types are registered first because the base SetUp already calls AddWidgets and
    // then activates the canvas; registering them afterwards would come too late for the banner's
    // Animator.
    void SetUp() override {
        RegisterEffectsTypes();
        LevelUITest::SetUp();
    }

    // Runs from the base SetUp while the canvas is still inactive, so every reference on the hud
    // is filled in before the display starts. A missing asset fails fatally, which returns from
    // this function only: the base SetUp still finishes, and googletest then skips the test body.
    void AddWidgets() override {
        for (const char* path : {"Animations/ChallengeBanner", "Animations/ChallengeBannerController"}) {
            // The banner's real animation files are copied into the test's own assets under the
            // same path, because the Animator below names its controller by that path.
            std::ifstream in(std::string(BRISAL_ASSET_DIR) + "/" + path + ".json");
            ASSERT_TRUE(in.good()) << path;
            WriteAsset(path,
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        Object* services = engine().CreateObject("Services");
        challenges = services->AddComponent<ChallengesManager>();
        stats = services->AddComponent<PlayerStats>();
        slow = MakeSlowMotion(1.f);

        Object* panelObject = engine().CreateObject("Abilities", &canvas->transform());
        hud->m_xSpecialAbilityContainer = ObjectRefTo(panelObject);
        bomb = AbilityButton(panelObject, "Bomb", hud->m_xBombButton, hud->m_xBombActiveImage,
                             hud->m_xBombCountText);
        missile = AbilityButton(panelObject, "Missile", hud->m_xMissileButton, hud->m_xMissileActiveImage,
                                hud->m_xMissileCountText);
        airstrike = AbilityButton(panelObject, "Airstrike", hud->m_xAirstrikeButton,
                                  hud->m_xAirstrikeActiveImage, hud->m_xAirstrikeCountText);

        banner = Widget<Text>(canvas, "Banner", {0, 300}, {900, 70});
        banner->object().AddComponent<Animator>()->controller = "Animations/ChallengeBannerController";
        hud->m_xChallengeProgressText.Set(banner);

        popup = Widget<GenericPopupUI>(canvas, "SkipPopup", {0, 0}, {1000, 560});
        hud->_skipTutorialPopup.Set(popup);
        for (auto* icon : {&hud->_equippedGuns, &hud->_equippedMissiles, &hud->_equippedBombs})
            icon->Set(Widget<UiImage>(canvas, "Icon", {0, 0}, {96, 96}));
    }

    struct Ability {
        Button* button;
        UiImage* used;
        Text* count;
    };
    // The three references are the hud's own fields, taken by reference so that Set wires the
    // display itself; the returned pointers give the tests direct access to the same widgets. The
    // highlight and the count are children of the button, which sits under the panel.
    Ability AbilityButton(Object* parent, const char* name, ComponentRef<Button>& buttonRef,
                          ComponentRef<UiImage>& usedRef, ComponentRef<Text>& countRef) {
        Ability a;
        a.button = Widget<Button>(parent, name, {-800, 0}, {130, 130});
        a.used = Widget<UiImage>(&a.button->object(), "Used", {0, 0}, {140, 140});
        a.count = Widget<Text>(&a.button->object(), "Count", {100, 0}, {90, 50});
        buttonRef.Set(a.button);
        usedRef.Set(a.used);
        countRef.Set(a.count);
        return a;
    }
    bool PanelShown() const { return hud->SlowMotionUIShown(); }
    // Whole frames of one fixed step: the banner's times are counted in them.
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / kStep))); }

    ChallengesManager* challenges = nullptr;
    PlayerStats* stats = nullptr;
    SlowMotion* slow = nullptr;
    Ability bomb{}, missile{}, airstrike{};
    Text* banner = nullptr;
    GenericPopupUI* popup = nullptr;
};

// The waits bracket a one-second delay. The first ending's hide would fall due 0.4 s after the
// restart, so the 1.5 s wait runs well past it and would expose a hide that was not cancelled.
// After the second ending the panel is checked at 0.9 s and again at 1.1 s.
TEST_F(LevelUIPanelTest, PanelHidesASecondAfterSlowMotionUnlessItRestarts) {
    MakeFlyingShip();
    EXPECT_FALSE(PanelShown()) << "hidden at the start";
    slow->isActive = true;
    Steps(1);
    ASSERT_TRUE(PanelShown());
    // Sets the highlight by hand, without a launch, so that there is something for the restart to
    // clear.
    hud->SetAbilityImageState(true, false, false);  // a bomb went
    // Ends, and starts again 0.6 s later: the panel stays, and the highlight is cleared.
    slow->isActive = false;
    Seconds(0.6f);
    EXPECT_TRUE(PanelShown()) << "still up within the second";
    slow->isActive = true;
    Steps(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(bomb.used->enabled()) << "a restart clears the used highlights";
    Seconds(1.5f);
    EXPECT_TRUE(PanelShown()) << "the first ending's hide was cancelled";
    slow->isActive = false;
    Seconds(0.9f);
    EXPECT_TRUE(PanelShown());
    Seconds(0.2f);
    EXPECT_FALSE(PanelShown()) << "hidden a second after the last ending";
}

// The cases run in order on one display and build on each other: the bomb highlight lit by the
// first press must survive the two presses that launch nothing.
TEST_F(LevelUIPanelTest, AbilityPressesHighlightOnlyWhatLaunched) {
    MakeFlyingShip();
    int bombs = 3;
    // The first hook tries to launch and reports whether it did, taking one bomb when it can; the
    // second gives the number left. Both capture bombs by reference, so the test can change the
    // stock between presses.
    hud->SetAbilityHooks(LevelUI::Ability::Bomb,
                         {[&] { return bombs > 0 ? (--bombs, true) : false; }, [&] { return bombs; }});
    // Missiles have no launcher yet: a press launches nothing.
    slow->isActive = true;
    Steps(1);
    EXPECT_EQ(bomb.count->text, "3x");
    struct Case {
        const char* what;
        Button* press;
        bool bombUsed, missileUsed;
        const char* bombCount;
    };
    for (const Case& c : {Case{"bomb launches", bomb.button, true, false, "2x"},
                          Case{"missile launches nothing", missile.button, true, false, "2x"},
                          Case{"no bomb left to launch", bomb.button, true, false, "0x"}}) {
        // Only the last case expects "0x". The stock is emptied before its press, so the launch
        // hook returns false and the count must drop from "2x" to "0x" without a launch. Wrapping
        // the literal in std::string compares the characters, not the pointers.
        if (c.bombCount == std::string("0x")) {
            bombs = 0;
            hud->SetAbilityImageState(true, false, false);
        }
        c.press->onClick.Raise();
        Steps(1);
        EXPECT_EQ(bomb.used->enabled(), c.bombUsed) << c.what;
        EXPECT_EQ(missile.used->enabled(), c.missileUsed) << c.what;
        EXPECT_FALSE(airstrike.used->enabled()) << c.what;
        EXPECT_EQ(bomb.count->text, c.bombCount) << c.what;
    }
    // Outside slow motion a press does nothing, even with bombs to spare.
    bombs = 2;
    // No step passes between the end of slow motion and the press, so the panel has had no time to
    // hide; the press has to be turned down because slow motion is off.
    slow->isActive = false;
    hud->SetAbilityImageState(false, false, false);
    bomb.button->onClick.Raise();
    EXPECT_EQ(bombs, 2);
    EXPECT_FALSE(bomb.used->enabled());
}

// The events carry the challenge but not its counter, so the stats are filled in first: the
// display reads 3, 4 and 5 from them. The last one meets its target of 5 and therefore shows its
// achieved text.
TEST_F(LevelUIPanelTest, BannersQueuedInOneFrameShowOneAfterAnother) {
    MakeFlyingShip();
    stats->data.destroyedTurrets._val = 3;
    stats->data.dodgedTrees._val = 4;
    stats->data.destroyedUFOs._val = 5;
    challenges->OnChallengeProgressUpdated.Raise(Challenge("ch07", 10));
    challenges->OnChallengeProgressUpdated.Raise(Challenge("ch16", 10));
    challenges->OnChallengeProgressUpdated.Raise(Challenge("ch12", 5));
    ASSERT_EQ(hud->QueuedBanners(), 3u);
    std::vector<std::pair<std::string, double>> shown;
    // Notes the time of the first step on which each new text appears, skipping steps where the
    // banner is empty or unchanged. The limit of 300 steps ends the loop if a banner never comes.
    for (int i = 0; i < 300 && shown.size() < 3; ++i) {
        Steps(1);
        if (banner->text.empty() || (!shown.empty() && shown.back().first == banner->text)) continue;
        shown.emplace_back(banner->text, engine_->clock().time);
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].first, "Goal ch07 (3/10)");
    EXPECT_EQ(shown[1].first, "Goal ch16 (4/10)");
    EXPECT_EQ(shown[2].first, "Done ch12");
    // Successive banners start 1.25 s apart. The tolerance is needed because the text is sampled
    // only once per step.
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.25, 0.03) << i;
    EXPECT_TRUE(log_.Contains("Done ch12")) << "an achieved challenge is written to the log";
}

TEST_F(LevelUIPanelTest, CoinBannerOnlyWhenTheChallengeIsDone) {
    MakeFlyingShip();
    const ChallengeData coins = Challenge("ch06", 50, CT::MANEUVER);
    for (int value : {1, 20, 49}) {
        stats->data.totalCoins._val = value;
        challenges->OnChallengeProgressUpdated.Raise(coins);
    }
    // Longer than the 1.25 s between banners, so a wrongly queued one would have had time to
    // start.
    Seconds(2.f);
    EXPECT_EQ(banner->text, "") << "coins on the way never show";
    stats->data.totalCoins._val = 50;
    challenges->OnChallengeProgressUpdated.Raise(coins);
    Seconds(0.5f);
    EXPECT_EQ(banner->text, "Done ch06");
}

// This content has no weapon image data: the icons are drawn from shapes, never left blank.
TEST_F(LevelUIPanelTest, WeaponIconsWithoutPicturesAreDrawnShapes) {
    Steps(1);
    MakeFlyingShip();
    for (auto* icon : {&hud->_equippedGuns, &hud->_equippedMissiles, &hud->_equippedBombs}) {
        // The fixture gives these images neither sprite nor shapes, so the shapes found here were
        // put in by the display.
        EXPECT_TRUE((*icon)->sprite.empty());
        EXPECT_GE((*icon)->shapes.size(), 2u);
        EXPECT_TRUE((*icon)->object().activeSelf());
    }
}

// Cancelling lifts the pause only if the popup caused it and the ship is still alive: the plain
// flying case resumes, while a death during the question or a pause from before it leaves the game
// paused.
TEST_F(LevelUIPanelTest, CancellingTheSkipPopupResumesOnlyItsOwnPause) {
    struct Case {
        const char* what;
        bool pausedBefore;
        bool diesMeanwhile;
        bool pausedAfter;
    };
    for (const Case& c : {Case{"flying", false, false, false}, Case{"dies while asked", false, true, true},
                          Case{"already paused", true, false, true}}) {
        SCOPED_TRACE(c.what);
        Player* ship = MakeFlyingShip();
        ship->isIndestructable = false;
        if (c.pausedBefore) ship->pauseGame(true);
        hud->OnSkipTutorial();
        // True in all three cases, whoever paused the game; only the state after the cancel tells
        // them apart.
        EXPECT_TRUE(ship->isPaused);
        EXPECT_TRUE(popup->IsShown());
        if (c.diesMeanwhile) ship->OnDeath("Test");
        popup->OnCancelButtonClicked();
        EXPECT_FALSE(popup->IsShown());
        EXPECT_EQ(ship->isPaused, c.pausedAfter);
        // The hud and the popup are shared by the cases, so each ship is removed and a step run
        // before the next case makes its own.
        engine().Destroy(&ship->object());
        Steps(1);
    }
}

}  // namespace
}  // namespace brisal::testing
