// The post-game panel on the booted game: the death delay and the countdown, the coin and video
// continues, the coin doubling, the stats page's best-distance badge, where the panel leaves for
// and the tutorial pages.

#include <gtest/gtest.h>

#include "PostGameFixture.h"
#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/GameCenter.h"
#include "platform/input/InputModule.h"
#include "platform/storage/StorageModule.h"
#include "shared/TutorialState.h"
#include "ui/RewardVideoUI.h"
#include "ui/SettingsUI.h"

namespace brisal::testing {
namespace {

// Both waits add up game time in steps of 0.05 s, the length of the frames they run, so a measured
// time can be off by a frame or two and the tolerances allow for that.
TEST_F(PostGameTest, TheContinuePageComesThreeSecondsAfterDeathAndCountsDownFromFive) {
    EnterLevel();
    ship()->OnDeath("Test");
    double sinceDeath = 0;
    // The ten-second bound ends the loop if the page fails to come, so the assertion after it
    // reports the wrong mode and the test does not hang.
    while (panel()->mode() == PostGameUI::INACTIVE && sinceDeath < 10) {
        Frames(1, 0.05f);
        sinceDeath += 0.05;
    }
    ASSERT_EQ(panel()->mode(), PostGameUI::CONTINUE);
    EXPECT_NEAR(sinceDeath, 3.0, 0.051);
    EXPECT_TRUE(Shown(kContinuePage));

    std::vector<std::string> shown;
    double onPage = 0;
    while (panel()->mode() == PostGameUI::CONTINUE && onPage < 10) {
        const std::string s = Read(kCountdownText);
        // Only a text that differs from the last one is kept, so about a hundred frames shrink to
        // the five texts in order. The text is the time left rounded up: 4.95 s still reads "5",
        // and the page leaves without ever reading "0".
        if (shown.empty() || shown.back() != s) shown.push_back(s);
        Frames(1, 0.05f);
        onPage += 0.05;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_NEAR(onPage, 5.0, 0.11);
    EXPECT_EQ(panel()->mode(), PostGameUI::GAMEOVER_STATS);
    EXPECT_TRUE(Shown(kStatsPage));
    EXPECT_FALSE(Shown(kContinuePage));
}

// The back key in the wait between the death and the offer brings the offer at once, with its
// countdown whole; nothing else changes (the ship stays dead, nothing is paid).
TEST_F(PostGameTest, TheBackKeyInTheWaitAfterADeathBringsTheOfferAtOnce) {
    EnterLevel();
    SetBank(900);
    ship()->OnDeath("Test");
    // Half a second is well inside the three-second wait, so the panel must still be inactive
    // here. That makes the back key the cause of the page coming up below.
    Seconds(0.5);
    ASSERT_EQ(panel()->mode(), PostGameUI::INACTIVE);
    Input().Queue(InputEvent{InputEventType::Back});
    // A 10 ms frame delivers the key while using up almost none of the countdown, which then still
    // reads its full five.
    Frames(1, 0.01f);
    ASSERT_EQ(panel()->mode(), PostGameUI::CONTINUE);
    EXPECT_EQ(Read(kCountdownText), "5");
    EXPECT_FALSE(panel()->countdown().paused()) << "the same press does not also freeze the countdown";
    EXPECT_TRUE(ship()->isDead);
    EXPECT_EQ(SaveDataManager::GetCoins(), 900);
    // The bank of 900 covers the price of 750, so the greyed version of the offer must stay
    // hidden.
    EXPECT_FALSE(Shown(kCoinsContinue + "/Short"));
}

// The countdown freezes while something covers the page and drops the fraction of a second that
// had begun: 2.7 s in, 3 seconds are left however long the cover stays.
TEST_F(PostGameTest, TheCountdownFreezesUnderACoverAndResumesAtTheWholeSecond) {
    EnterLevel();
    enum Cover { kCoinPopupOpen, kFocusLost, kBackKey };
    // The three covers differ in kind: the popup is opened by a click on the page, while the other
    // two arrive as input events and need a frame to be handled. A failed assertion in here leaves
    // only the lambda, not the test, so the paused check after the call matters.
    const auto cover = [this](Cover c) {
        if (c == kCoinPopupOpen) {
            ASSERT_TRUE(ui().Click(kCoinsContinue)) << ui().lastError();
            return;
        }
        Input().Queue(InputEvent{c == kFocusLost ? InputEventType::FocusLost : InputEventType::Back});
        Frames(1, 0.01f);
    };
    const auto uncover = [this](Cover c) {
        // The popup is closed by its own Cancel button, but a pause from lost focus or the back
        // key has a cover with a Resume button. The path must match the cover that was opened.
        const std::string button = c == kCoinPopupOpen ? std::string(kCoinPopup) + "/Panel/Cancel"
                                                       : kContinuePage + "/PausedCover/Resume";
        ASSERT_TRUE(ui().Click(button)) << ui().lastError();
    };
    struct Case {
        const char* what;
        Cover kind;
    };
    const Case cases[] = {{"coin popup", kCoinPopupOpen}, {"focus lost", kFocusLost}, {"back key", kBackKey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DieAndWaitForContinue();
        // 54 frames of 0.05 s leave 5 - 2.7 = 2.3 s, which shows as "3".
        Seconds(2.7, 0.05f);
        cover(c.kind);
        EXPECT_TRUE(panel()->countdown().paused());
        // Ten seconds is twice the whole countdown, so a countdown that still ran under the cover
        // would have moved on to the stats page by now.
        Seconds(10);
        EXPECT_EQ(panel()->mode(), PostGameUI::CONTINUE);
        EXPECT_EQ(Read(kCountdownText), "3");
        uncover(c.kind);
        Frames(1, 0.01f);
        EXPECT_FALSE(panel()->countdown().paused());
        EXPECT_EQ(Read(kCountdownText), "3");
        // From 3 whole seconds, the 10 ms frame and this second leave 1.99 s, which shows as "2".
        Seconds(1.0);
        EXPECT_EQ(Read(kCountdownText), "2");
        // Back to flying for the next case: the bank pays a continue.
        SetBank(750);
        ASSERT_TRUE(ui().Click(kCoinsContinue));
        ASSERT_TRUE(ui().Click(std::string(kCoinPopup) + "/Panel/Confirm"));
        FlyOn();
    }
}

TEST_F(PostGameTest, ACoinContinueNeedsTheFullPriceAndAsksForASave) {
    EnterLevel();
    struct Case {
        int bank;
        bool revived;
        int left;
    };
    // One coin short is refused and keeps all 749, the exact price leaves nothing, and 900 leaves
    // 900 - 750 = 150.
    for (const Case& c : {Case{749, false, 749}, Case{750, true, 0}, Case{900, true, 150}}) {
        SCOPED_TRACE(c.bank);
        SetBank(c.bank);
        DieAndWaitForContinue();
        Frames(2);
        // Earlier steps may have asked for a save too, so the flag is cleared just before the
        // purchase. No frames are run between here and the check of the flag, because the next
        // frame would carry out the request.
        SaveDataManager::Get()->m_bSaveRequested = false;
        // A bank short of the price shows the offer greyed, with the price and what the bank holds.
        EXPECT_EQ(Shown(kCoinsContinue + "/Short"), !c.revived);
        if (!c.revived) {
            EXPECT_EQ(Read(kCoinsContinue + "/Short/Cost"), "750");
            EXPECT_EQ(Read(kCoinsContinue + "/Short/Bank"), "YOU HAVE " + std::to_string(c.bank));
        }
        // It still opens the confirmation, then the refusal: the payment is what is refused.
        ASSERT_TRUE(ui().Click(kCoinsContinue));
        EXPECT_TRUE(Shown(kCoinPopup));
        EXPECT_EQ(Read(std::string(kCoinPopup) + "/Panel/Body"), "Continue for 750 coins?");
        // The backdrop goes while the confirmation is up and returns when the refusal is closed,
        // which is checked further down.
        EXPECT_FALSE(Shown(kPanel + std::string("/Backdrop")));
        ASSERT_TRUE(ui().Click(std::string(kCoinPopup) + "/Panel/Confirm"));
        EXPECT_EQ(SaveDataManager::GetCoins(), c.left);
        EXPECT_EQ(!ship()->isDead, c.revived);
        EXPECT_EQ(Shown(kNoCoinsPopup), !c.revived);
        // The payment is written at the next frame, so a crash after it cannot refund it.
        EXPECT_EQ(SaveDataManager::Get()->m_bSaveRequested, c.revived);
        if (c.revived) {
            EXPECT_EQ(panel()->mode(), PostGameUI::INACTIVE);
            EXPECT_FALSE(Shown(kPanel));
        } else {
            // Closing the refusal gives the page back with the countdown running.
            ASSERT_TRUE(ui().Click(std::string(kNoCoinsPopup) + "/Panel/Confirm"));
            EXPECT_TRUE(Shown(kPanel + std::string("/Backdrop")));
            EXPECT_FALSE(panel()->countdown().paused());
            // The refused case leaves the ship dead on the continue page. It buys a continue with
            // a fresh 750 so that FlyOn, which waits for a living ship, can succeed before the
            // next case.
            SetBank(750);
            ASSERT_TRUE(ui().Click(kCoinsContinue));
            ASSERT_TRUE(ui().Click(std::string(kCoinPopup) + "/Panel/Confirm"));
        }
        FlyOn();
    }
}

TEST_F(PostGameTest, APaidAndAWatchedContinueAreCountedSeparately) {
    EnterLevel();
    SetBank(750);
    DieAndWaitForContinue();
    EXPECT_FALSE(Shown(kVideoContinue)) << "no video service: no video offer";
    ASSERT_TRUE(ui().Click(kCoinsContinue));
    ASSERT_TRUE(ui().Click(std::string(kCoinPopup) + "/Panel/Confirm"));
    FlyOn();

    // The fake calls back from inside Show, so the video's result has already been applied when
    // the click on Confirm returns. That is why the ship is checked without running a frame.
    FakeVideoService& videos = InstallVideos();
    DieAndWaitForContinue();
    ASSERT_TRUE(Shown(kVideoContinue));
    ASSERT_TRUE(ui().Click(kVideoContinue));
    ASSERT_TRUE(ui().Click(std::string(kVideoPopup) + "/Panel/Confirm"));
    EXPECT_EQ(videos.shown, 1);
    EXPECT_FALSE(ship()->isDead);

    // These are pointers into the fixture's event list, and a further event could move its
    // storage, so they are read before the game runs on. Both counts are 1 because paid and
    // watched continues have separate counters; a shared one would give the second a 2.
    const auto continues = Events("OnContinue");
    ASSERT_EQ(continues.size(), 2u);
    EXPECT_EQ(ValueOf<int>(*continues[0], "count"), 1);
    EXPECT_EQ(continues[0]->Find("canAfford"), nullptr);
    EXPECT_EQ(ValueOf<int>(*continues[1], "count"), 1);
    // ValueOf returns false for a missing key as well, so the key has to be shown to exist before
    // its value means anything. The value is false because the first continue spent the whole bank
    // of 750.
    ASSERT_NE(continues[1]->Find("canAfford"), nullptr);
    EXPECT_FALSE(ValueOf<bool>(*continues[1], "canAfford"));
    ASSERT_EQ(Events("post_ad_action").size(), 1u);
    EXPECT_EQ(ValueOf<std::string>(*Events("post_ad_action")[0], "reward_type"), "life");
}

TEST_F(PostGameTest, ASkippedOrFailedVideoGivesTheCountdownBack) {
    EnterLevel();
    for (ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        // A new fake is installed in each round, so the result set for one case cannot carry over
        // to the next.
        InstallVideos().result = result;
        DieAndWaitForContinue();
        ASSERT_TRUE(ui().Click(kVideoContinue));
        ASSERT_TRUE(ui().Click(std::string(kVideoPopup) + "/Panel/Confirm"));
        EXPECT_TRUE(ship()->isDead);
        EXPECT_EQ(panel()->mode(), PostGameUI::CONTINUE);
        EXPECT_FALSE(panel()->countdown().paused());
        ASSERT_TRUE(ui().Click(kNoThanks));
        EXPECT_EQ(panel()->mode(), PostGameUI::GAMEOVER_STATS);
        // Reviving the ship directly goes round the panel: nothing is paid and no "OnContinue"
        // event is reported, which the last check relies on. The panel does not learn of it
        // either, so its mode is set back by hand.
        ship()->OnContinue();  // the next case flies again
        panel()->SetMode(PostGameUI::INACTIVE);
        FlyOn();
    }
    EXPECT_EQ(Events("ad_skip").size(), 2u);
    EXPECT_TRUE(Events("OnContinue").empty());
}

TEST_F(PostGameTest, DoublingTheCarriedCoinsShowsTwiceAndReportsWhatWasAdded) {
    EnterLevel();
    struct Case {
        ShowResult result;
        const char* shown;
        bool offerLeft;
    };
    // A skipped video leaves 37 and keeps the offer for another try; a finished one shows 37 + 37
    // = 74 and takes the offer away.
    for (const Case& c : {Case{ShowResult::Skipped, "37", true}, Case{ShowResult::Finished, "74", false}}) {
        SCOPED_TRACE(c.shown);
        InstallVideos().result = c.result;
        // Set again in both rounds, so the second doubling starts from 37 whatever the first round
        // left on the ship.
        ship()->m_iCarriedCoins = 37;
        DieAndWaitForContinue();
        ASSERT_TRUE(ui().Click(kNoThanks));
        ASSERT_EQ(Read(kStatsPage + "/Coins"), "37");
        ASSERT_TRUE(Shown(kDoubleButton));
        ASSERT_TRUE(ui().Click(kDoubleButton));
        EXPECT_EQ(Read(kStatsPage + "/Coins"), c.shown);
        EXPECT_EQ(Shown(kStatsPage + "/DoubleCoins"), c.offerLeft);
        ship()->OnContinue();
        panel()->SetMode(PostGameUI::INACTIVE);
        FlyOn();
    }
    const auto rewards = Events("post_ad_action");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(ValueOf<std::string>(*rewards[0], "reward_type"), "coins");
    // The report carries the 37 coins that were added, not the new total of 74.
    EXPECT_EQ(ValueOf<int>(*rewards[0], "reward_quantity"), 37);
    EXPECT_EQ(Events("ad_skip").size(), 1u);
}

TEST_F(PostGameTest, TheStatsPageMarksANewBestDistance) {
    EnterLevel();
    const std::string board = GameCenter::getLeaderboardIDByLevel("generator_0");
    struct Case {
        std::int64_t storedBest;
        bool badge;
    };
    // A stored best of 0 stands for no record at all: the table is cleared and nothing is written
    // to it. The million is far beyond what a flight of a few seconds can reach.
    for (const Case& c : {Case{0, true}, Case{1'000'000, false}}) {
        SCOPED_TRACE(c.storedBest);
        SaveDataManager::Get()->m_xSaveData._highScores.clear();
        if (c.storedBest) SaveDataManager::SetHighscore(board, c.storedBest);
        Seconds(2);  // some distance to beat the empty record with
        DieAndWaitForContinue();
        ASSERT_TRUE(ui().Click(kNoThanks));
        // The cast cuts the fraction off, so the page must show whole metres rounded down: 87.9
        // reads "87 m".
        const std::string distance = std::to_string(static_cast<long long>(ship()->DistanceAtDeath)) + " m";
        EXPECT_EQ(Read(kStatsPage + "/Distance"), distance);
        EXPECT_EQ(Shown(kStatsPage + "/HighscoreBadge"), c.badge);
        ship()->OnContinue();
        panel()->SetMode(PostGameUI::INACTIVE);
        FlyOn();
    }
}

// The settings overlay opens over the continue page and the countdown runs on under it.
TEST_F(PostGameTest, SettingsOpenOverTheCountdownWithoutStoppingIt) {
    EnterLevel();
    DieAndWaitForContinue();
    ASSERT_TRUE(ui().Click(kPanel + std::string("/Settings"))) << ui().lastError();
    ASSERT_TRUE(FramesUntil([] { return SettingsUI::IsOpen(); }, 5));
    EXPECT_FALSE(panel()->countdown().paused());
    // Just over the five seconds of the countdown: the stats page can only be reached by then if
    // opening the overlay neither paused nor restarted it.
    Seconds(5.1);
    EXPECT_EQ(panel()->mode(), PostGameUI::GAMEOVER_STATS);
    EXPECT_TRUE(SettingsUI::IsOpen());
}

// Shows zeros rather than reading a ship that is not there.
TEST_F(PostGameTest, WithoutAShipTheStatsShowZeros) {
    EnterLevel();
    // A count other than zero, so that the "0" read later cannot have come from the ship that is
    // gone.
    ship()->m_iCarriedCoins = 12;
    Destroy(&ship()->object());
    Frames(1);
    ASSERT_EQ(Player::UserPlayer(), nullptr);
    panel()->SetMode(PostGameUI::GAMEOVER_STATS);
    EXPECT_EQ(Read(kStatsPage + "/Distance"), "0 m");
    EXPECT_EQ(Read(kStatsPage + "/Coins"), "0");
    // The page must also survive being updated without a ship, not only being entered.
    Frames(5);
    EXPECT_EQ(panel()->mode(), PostGameUI::GAMEOVER_STATS);
}

// Where the pages lead: the rank-up page while the stars pay for the next rank (never from the
// last one), then the hangar, or the fortune wheel once enough runs were played since a spin.
TEST_F(PostGameTest, TheGameOverPagesLeadToTheRankUpTheHangarOrTheWheel) {
    struct Case {
        const char* what;
        int rank, stars;
        int playsBefore, playsForWheel;
        bool rankUp;
        const char* scene;
    };
    // Leaving the stats page adds one play, and the sum is compared with the plays needed: 0 + 1
    // reaches 1 and 3 + 1 passes it, so both go to the wheel, while 0 + 1 is short of 2 and goes
    // to the hangar. A rank of -1 stands for the last one, whatever their number.
    const Case cases[] = {
        // A due spin waits in the counter, which only the wheel's prize resets.
        {"first run after a spin", 0, 0, 0, 1, false, "FortuneWheel"},
        {"wheel not reset yet", 0, 0, 3, 1, false, "FortuneWheel"},
        {"not enough plays", 0, 0, 0, 2, false, "Hangar"},
        {"stars pay for rank 2", 0, 5, 0, 2, true, "Hangar"},
        {"last rank", -1, 1000, 0, 2, false, "Hangar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The search for the wheel's message below goes through the whole log, so lines from an
        // earlier case have to go first.
        log_.Clear();
        EnterLevel();
        PersistentPlayerData& progress = PlayerData::Get()->data;
        const int numRanks = GameDataManager::GetPlayerRankData()->GetNumRanks();
        // Rank, stars and plays are stored data that can outlive the restart at the end of a case,
        // so all three are set anew here. Ranks count from 0, and the pages show them plus one.
        progress.currentRank = c.rank < 0 ? numRanks - 1 : c.rank;
        progress.totalStars = c.stars;
        Prefs().SetInt("playsSinceFortuneWheel", c.playsBefore);
        panel()->m_iNumPlaysForFortuneWheel = c.playsForWheel;

        DieAndWaitForContinue();
        ASSERT_TRUE(ui().Click(kNoThanks));
        EXPECT_EQ(Read(kPanel + std::string("/GameOverPanel/RankRow/CurrentRank")),
                  "Rank " + std::to_string(progress.currentRank + 1));
        ASSERT_TRUE(ui().Click(kStatsPage + "/Next"));
        EXPECT_EQ(Prefs().GetInt("playsSinceFortuneWheel", 0), c.playsBefore + 1);
        ASSERT_EQ(panel()->mode(), PostGameUI::GAMEOVER_CHALLENGES);
        ASSERT_TRUE(ui().Click(kChallengesPage + "/Next"));
        if (c.rankUp) {
            ASSERT_EQ(panel()->mode(), PostGameUI::GAMEOVER_RANKUP);
            EXPECT_EQ(Read(kRankUpPage + "/Title"), "LEVEL UP - RANK 2");
            EXPECT_EQ(Read(kRankUpPage + "/Description"), "Trainee");
            ASSERT_TRUE(ui().Click(kRankUpPage + "/Next"));
        }
        for (int i = 0; i < 30 && ActiveScene() != c.scene; ++i) Frames(1);
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(Prefs().GetInt("playsSinceFortuneWheel", 0), c.playsBefore + 1) << "kept for the wheel";
        EXPECT_FALSE(log_.ContainsSubstring("the wheel cannot be spun yet"));
        const auto read = Events("OnReadGameOverScreen: GAMEOVER_CHALLENGES");
        EXPECT_EQ(read.size(), 1u);
        EXPECT_EQ(Events("OnReadGameOverScreen: GAMEOVER_STATS").size(), 1u);
        // The event list belongs to the fixture and is not emptied by a restart, so without this
        // the next case would count two of each page event. The pointers held in the list above
        // are dead from here on.
        events_.clear();
        Restart();
    }
}

TEST_F(PostGameTest, ATutorialRunOffersARetryAndMarksItsEnd) {
    EnterLevel();
    bool tutorial = true;
    TutorialState::SetRunningQuery([&tutorial] { return tutorial; });
    // The panel needs a frame with the tutorial running: its end is noticed as a change from
    // running to not running, and an ordinary run, which never had one, shows no completion page.
    Frames(1);
    ship()->OnDeath("Test");
    Seconds(3.1);
    EXPECT_EQ(panel()->mode(), PostGameUI::TUTORIAL_RETRY);
    EXPECT_TRUE(Shown(kPanel + std::string("/TutorialRetryPanel")));

    // The ship is revived and the panel closed by hand, so that the tutorial ends during flight
    // and not on the retry page.
    ship()->OnContinue();
    panel()->SetMode(PostGameUI::INACTIVE);
    Frames(1);
    tutorial = false;
    Frames(1);
    EXPECT_EQ(panel()->mode(), PostGameUI::TUTORIAL_COMPLETE);
    ASSERT_TRUE(ui().Click(kPanel + std::string("/TutorialCompletePanel/Next")));
    for (int i = 0; i < 30 && ActiveScene() == "Main"; ++i) Frames(1);
    EXPECT_NE(ActiveScene(), "Main");
}

TEST_F(PostGameTest, TheTutorialRetryFliesTheLevelAgain) {
    EnterLevel();
    TutorialState::SetRunningQuery([] { return true; });
    // The reference turns empty once its ship is destroyed. The scene is called "Main" before and
    // after the retry, so this is what shows that the level was loaded anew and the old ship not
    // just revived.
    const Ref<Player> first(ship());
    ship()->OnDeath("Test");
    Seconds(3.1);
    ASSERT_EQ(panel()->mode(), PostGameUI::TUTORIAL_RETRY);
    ASSERT_TRUE(ui().Click(kPanel + std::string("/TutorialRetryPanel/Next"))) << ui().lastError();
    ASSERT_TRUE(FramesUntil([&] { return !first && ship() && !ship()->IsBeingDestroyed(); }, 20));
    EXPECT_EQ(ActiveScene(), "Main");
    // The panel is looked up again, since the earlier one belonged to the scene that was replaced.
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->mode(), PostGameUI::INACTIVE);
    EXPECT_FALSE(ship()->isDead);
}

}  // namespace
}  // namespace brisal::testing

namespace brisal::testing {
namespace {

// The continue and the doubled coins through the game's own video: the continue watched to the
// end flies on; the doubling closed early leaves the coins as they were and the offer up.
TEST_F(PostGameTest, TheGamesOwnVideoContinuesARunAndACloseEarlyDoublesNothing) {
    EnterLevel();
    // Unlike the fake, this service plays its video over real frames, so the states during
    // playback can be checked and the test has to run the time out.
    AdvertisingManager::Get()->SetVideoService(std::make_shared<LocalVideoAdService>());
    // The video's length plus the pause at its end, with 0.3 s to spare for frame rounding.
    const float video = RewardVideoUI::kDurationSeconds + RewardVideoUI::kEndBeatSeconds + 0.3f;
    DieAndWaitForContinue();
    ASSERT_TRUE(ui().Click(kVideoContinue));
    ASSERT_TRUE(ui().Click(std::string(kVideoPopup) + "/Panel/Confirm"));
    ASSERT_NE(RewardVideoUI::Current(), nullptr);
    EXPECT_TRUE(panel()->countdown().paused()) << "the countdown waits for the video";
    Seconds(video);
    EXPECT_EQ(RewardVideoUI::Current(), nullptr);
    EXPECT_FALSE(ship()->isDead);
    FlyOn();

    ship()->m_iCarriedCoins = 21;
    DieAndWaitForContinue();
    ASSERT_TRUE(ui().Click(kNoThanks));
    ASSERT_TRUE(ui().Click(kDoubleButton));
    ASSERT_NE(RewardVideoUI::Current(), nullptr);
    // One second in, the video is not finished, so closing it counts as a skip and the coins stay
    // at 21 instead of 42.
    Seconds(1.0);
    ASSERT_TRUE(ui().Click("RewardVideoCanvas/Close"));
    Frames(2);
    EXPECT_EQ(Read(kStatsPage + "/Coins"), "21");
    EXPECT_TRUE(Shown(kDoubleButton));
    EXPECT_EQ(Events("ad_skip").size(), 1u);
    EXPECT_EQ(Events("post_ad_action").size(), 1u) << "the continue's life only";
}

}  // namespace
}  // namespace brisal::testing
