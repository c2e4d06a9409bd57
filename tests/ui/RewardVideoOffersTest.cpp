// The hangar's coins offer played through the game's own video (the local video service) on the
// booted game: watched to the end it credits the placement's coins once and saves them at once;
// closed early or failed it credits nothing; a second tap while the video plays starts nothing;
// the hangar left while the video plays is never called back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "KeyEvents.h"
#include "persistence/SaveDataManager.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/UiTestDriver.h"
#include "services/AdvertisingManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/AdsForEquipment.h"
#include "ui/HangarUI.h"
#include "ui/PreGameUI.h"
#include "ui/RewardVideoUI.h"
#include "ui/ScreenFixture.h"

namespace brisal::testing {
namespace {

constexpr const char* kCoinsOffer = "HangarCanvas/ButtonTray/AdForCoins";
constexpr const char* kClose = "RewardVideoCanvas/Close";

class RewardVideoOffersTest : public ScreenTest {
protected:
    RewardVideoOffersTest() : ScreenTest("Hangar") {}
    bool ScreenUp() const override { return HangarUI::Current() != nullptr; }
    void UseVideos(std::shared_ptr<VideoAdService> service) {
        TutorialManager::SkipAllTutorials();
        AdvertisingManager::Get()->SetVideoService(std::move(service));
        SaveDataManager::RemoveCoins(SaveDataManager::GetCoins(), "Test");
        Frames(1);
    }
    // Plays the video for the given seconds of frames.
    void Watch(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(RewardVideoOffersTest, OnlyAVideoWatchedToTheEndCreditsTheCoinsOnce) {
    struct Case {
        const char* name;
        bool failing;
        double watch;  // seconds before the close control is pressed; < 0: never pressed
        int coins;
    };
    const Case cases[] = {
        {"closed early", false, 2.0, 0},
        {"failed", true, 0, 0},
        {"watched to the end", false, -1, 100},  // last: its coins are what a restart must find
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the offer afresh: the placement rests 300 s after a finished video.
        SaveDataManager::Get()->m_xSaveData.LastTimeAdShown.clear();
        if (c.failing)
            UseVideos(std::make_shared<FailingVideoService>());
        else
            UseVideos(std::make_shared<LocalVideoAdService>());
        ASSERT_TRUE(Shown(kCoinsOffer));
        ASSERT_TRUE(ui().Click(kCoinsOffer));
        if (!c.failing) {
            RewardVideoUI* first = RewardVideoUI::Current();
            ASSERT_NE(first, nullptr);
            EXPECT_FALSE(Shown(kCoinsOffer)) << "no offer while a video plays";
            ui().Click(kCoinsOffer);  // a double tap
            EXPECT_EQ(RewardVideoUI::Current(), first);
            if (c.watch >= 0) {
                Watch(c.watch);
                ASSERT_TRUE(ui().Click(kClose));
            } else {
                Watch(RewardVideoUI::kDurationSeconds + RewardVideoUI::kEndBeatSeconds + 0.2);
            }
            Frames(2);
        }
        EXPECT_EQ(RewardVideoUI::Current(), nullptr);
        EXPECT_EQ(SaveDataManager::GetCoins(), c.coins);
        // The popup says what was credited, and only after a video watched to the end.
        EXPECT_EQ(Shown("AdCoinsPopup"), c.coins > 0);
        if (c.coins > 0) {
            EXPECT_EQ(ui().ReadText("AdCoinsPopup/Panel/Body").value_or(""), "YOU EARNED 100 COINS!");
            ASSERT_TRUE(ui().Click("AdCoinsPopup/Panel/Confirm"));
            Frames(1);
        }
        EXPECT_FALSE(AdvertisingManager::Get()->VideoOnScreen());
    }
    // The coins were written with the video's time at once: a second launch has them.
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(SaveDataManager::GetCoins(), 100);
}

// The power-up won, the player closes its popup and the run it is for comes next.
TEST_F(RewardVideoOffersTest, AWonPowerUpLeadsToThePreGameChallenges) {
    UseVideos(std::make_shared<LocalVideoAdService>());
    HangarUI::Current()->OnAdRewardEquipment();
    ASSERT_NE(RewardVideoUI::Current(), nullptr);
    Watch(RewardVideoUI::kDurationSeconds + RewardVideoUI::kEndBeatSeconds + 0.2);
    Frames(2);
    ASSERT_TRUE(Shown("AdBoostPopup"));
    EXPECT_TRUE(SaveDataManager::HasVideoAdBoost());
    ASSERT_TRUE(ui().Click("AdBoostPopup/Panel/Confirm"));
    Frames(3);
    ASSERT_NE(PreGameUI::Current(), nullptr);
    EXPECT_EQ(PreGameUI::Current()->mode(), PreGameUI::PreGameMode::CHALLENGES);
    EXPECT_FALSE(PreGameUI::SkipLevelSelect) << "used once";
}

TEST_F(RewardVideoOffersTest, AHangarLeftWhileTheVideoPlaysIsNotCalledBack) {
    UseVideos(std::make_shared<LocalVideoAdService>());
    ASSERT_TRUE(ui().Click(kCoinsOffer));
    ASSERT_NE(RewardVideoUI::Current(), nullptr);
    engine().scenes().LoadScene("MainMenu");
    Frames(2);
    ASSERT_EQ(HangarUI::Current(), nullptr);
    Watch(RewardVideoUI::kDurationSeconds + RewardVideoUI::kEndBeatSeconds + 0.2);
    EXPECT_EQ(RewardVideoUI::Current(), nullptr);
    EXPECT_EQ(SaveDataManager::GetCoins(), 100) << "the player's coins do not depend on the screen";
}

// A service that never answers is given up: the offers come back, and its late answer credits
// nothing and calls no one.
class SilentVideos : public VideoAdService {
public:
    AdResultCallback pending;
    bool IsReady(Placement) override { return true; }
    void Show(Placement, AdResultCallback done) override { pending = std::move(done); }
};

TEST_F(RewardVideoOffersTest, AServiceThatNeverAnswersIsGivenUpAndItsLateAnswerIgnored) {
    auto silent = std::make_shared<SilentVideos>();
    UseVideos(silent);
    ASSERT_TRUE(ui().Click(kCoinsOffer));
    EXPECT_TRUE(AdvertisingManager::Get()->VideoOnScreen());
    Frames(static_cast<int>(AdvertisingManager::kAnswerTimeoutSeconds) + 2, 1.f);
    EXPECT_FALSE(AdvertisingManager::Get()->VideoOnScreen());
    EXPECT_TRUE(Shown(kCoinsOffer)) << "the offer is back";
    ASSERT_TRUE(silent->pending);
    silent->pending(ShowResult::Finished);
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
}

TEST_F(RewardVideoOffersTest, TheBackKeyClosesTheVideoAndNotTheHangar) {
    UseVideos(std::make_shared<LocalVideoAdService>());
    ASSERT_TRUE(ui().Click(kCoinsOffer));
    ASSERT_NE(RewardVideoUI::Current(), nullptr);
    Frames(30);
    QueueKey(keys::kEscape, true);
    Frames(1);
    QueueKey(keys::kEscape, false);
    Frames(3);
    EXPECT_EQ(RewardVideoUI::Current(), nullptr);
    EXPECT_EQ(ActiveScene(), "Hangar");
    EXPECT_EQ(SaveDataManager::GetCoins(), 0) << "closed early: skipped";
}

class PreGameVideoOffersTest : public ScreenTest {
protected:
    PreGameVideoOffersTest() : ScreenTest("PreGame") {}
    bool ScreenUp() const override { return PreGameUI::Current() != nullptr; }
};

// The pre-game screen's free power-up: watched to the end it waits for the next run and is
// announced; closed early nothing waits and the same power-up stays on offer.
TEST_F(PreGameVideoOffersTest, APowerUpWaitsOnlyAfterAVideoWatchedToTheEnd) {
    constexpr const char* kOffer = "PreGameCanvas/ButtonTray/AdForEquipment";
    TutorialManager::SkipAllTutorials();
    AdvertisingManager::Get()->SetVideoService(std::make_shared<LocalVideoAdService>());
    SaveDataManager::GetAndConsumeVideoAdBoost();
    Frames(1);
    const PickupKind::PICKUPS offered = AdsForEquipment::AvailableBoost();
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        ASSERT_TRUE(Shown(kOffer));
        ASSERT_TRUE(ui().Click(kOffer));
        ASSERT_NE(RewardVideoUI::Current(), nullptr);
        if (watched) {
            Frames(static_cast<int>((RewardVideoUI::kDurationSeconds + RewardVideoUI::kEndBeatSeconds + 0.2) *
                                    60));
        } else {
            Frames(30);
            ASSERT_TRUE(ui().Click(kClose));
        }
        Frames(2);
        EXPECT_EQ(SaveDataManager::HasVideoAdBoost(), watched);
        EXPECT_EQ(Shown("AdBoostPopup"), watched);
        if (!watched) {
            EXPECT_EQ(AdsForEquipment::AvailableBoost(), offered) << "the same one stays on offer";
        }
    }
    EXPECT_FALSE(Shown(kOffer)) << "a power-up already waits";
}

}  // namespace
}  // namespace brisal::testing
