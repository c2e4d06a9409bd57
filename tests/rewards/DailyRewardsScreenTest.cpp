// The daily-reward overlay over the hangar, on the simulated clock a test runs on: the first day
// offered and claimed once whatever the taps, the claim banked with its record, the countdown that
// follows, the next day after 24 hours, and the connection error when no trusted time came.

#include <gtest/gtest.h>

#include <string>

#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "persistence/ShipSaveData.h"
#include "platform/net/LocalServer.h"
#include "platform/services/WorldClock.h"
#include "platform/storage/StorageModule.h"
#include "rewards/DailyRewardsInitialise.h"
#include "rewards/DailyRewardsUI.h"
#include "rewards/RoundTripDateText.h"
#include "tutorial/TutorialManager.h"
#include "ui/HangarUI.h"
#include "ui/ScreenFixture.h"

namespace brisal::testing {
namespace {

const std::string kCanvas = "DailyRewardsCanvas";
const std::string kClaim = kCanvas + "/MainPanel/ClaimButton";
const std::string kBack = kCanvas + "/MainPanel/BackButton";
const std::string kTime = kCanvas + "/MainPanel/TimeText";
const std::string kPopupOk = kCanvas + "/RewardPopup/Panel/OkButton";

class DailyRewardsScreenTest : public ScreenTest {
protected:
    DailyRewardsScreenTest() : ScreenTest("Hangar") {}
    bool ScreenUp() const override { return HangarUI::Current() != nullptr; }
    void TearDown() override {
        WorldClock::Configure({});
        ScreenTest::TearDown();
    }
    DailyRewardsUI* Open() {
        DailyRewardsInitialise::FetchWorldTime();
        Frames(1);
        HangarUI::Current()->OnDailyRewardButtonClicked();
        Frames(2);
        Object* canvas = ui().Find(kCanvas);
        return canvas ? canvas->GetComponent<DailyRewardsUI>() : nullptr;
    }
    void Close() {
        ASSERT_TRUE(ui().Click(kBack)) << ui().lastError();
        Frames(2);
        ASSERT_TRUE(HangarUI::Current()->contentShown());
    }
    std::string Stored() { return Prefs().GetString("LastDailyRewardTime", "<none>"); }
};

TEST_F(DailyRewardsScreenTest, DayOneIsClaimedOnceAndTheNextDayComesAfterADay) {
    const int coins = SaveDataManager::GetCoins();
    DailyRewardsUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_axRewardItems.size(), 8u);
    EXPECT_EQ(ui().ReadText(kTime), "You can claim your reward!");
    EXPECT_EQ(ui().ReadText(kCanvas + "/MainPanel/Days/DailyRewardItem/DayText"), "Day 1");
    EXPECT_EQ(screen->m_axRewardItems[0]->State(), DailyRewardState::AVAILABLE);

    // A double tap: the second press finds the claim gone (and the button hidden).
    ASSERT_TRUE(ui().Click(kClaim)) << ui().lastError();
    screen->OnClaimButtonClicked();
    const int day1 = screen->m_axRewardData[0].m_iMetadata;
    EXPECT_EQ(SaveDataManager::GetCoins(), coins + day1);
    EXPECT_EQ(Prefs().GetInt("LastDailyRewardIndex", -1), 1);
    EXPECT_EQ(Stored(), FormatRoundTrip(screen->Now()));
    EXPECT_EQ(DailyRewardsUI::ClaimsThisLaunch(), 1);
    EXPECT_EQ(screen->m_axRewardItems[0]->State(), DailyRewardState::COLLECTED);
    EXPECT_FALSE(Shown(kClaim));
    EXPECT_TRUE(Shown(kCanvas + "/RewardPopup"));
    EXPECT_EQ(ui().ReadText(kCanvas + "/RewardPopup/Panel/Figure"), std::to_string(day1));
    ASSERT_TRUE(ui().Click(kPopupOk)) << ui().lastError();
    Frames(1);
    EXPECT_EQ(ui().ReadText(kTime), "24:00 until your next reward");
    Frames(61);
    EXPECT_EQ(ui().ReadText(kTime), "23:59 until your next reward");
    EXPECT_FALSE(DailyRewardsUI::HasEstimatedDailyRewardAvailable()) << "the buttons stop bouncing";

    // The coins and the claim were one write: a new engine reads both back.
    Close();
    const std::string stored = Stored();
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(SaveDataManager::GetCoins(), coins + day1);
    EXPECT_EQ(Stored(), stored);

    // A day later on the clock (the claim moved back a day stands for it), day 2 is offered.
    Prefs().SetString("LastDailyRewardTime", FormatRoundTrip(ParseRoundTrip(stored)->AddSeconds(-24 * 3600)));
    Enter();
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Standing().available);
    EXPECT_EQ(screen->Standing().index, 1);
    EXPECT_EQ(screen->m_axRewardItems[1]->State(), DailyRewardState::AVAILABLE);
    EXPECT_TRUE(Shown(kClaim));
}

TEST_F(DailyRewardsScreenTest, WithoutATrustedTimeTheScreenShowsOnlyItsConnectionError) {
    // A device clock behind a time already seen is no trusted clock.
    WorldClockSettings device;
    device.source = WorldClockSource::DeviceClock;
    WorldClock::Configure(device);
    Prefs().SetString(WorldClock::kLatestSeenKey, std::to_string(WorldClock::kLatestUnix - 10));
    TutorialManager::SkipAllTutorials();
    Restart();  // the fetch is made once a launch
    ASSERT_TRUE(Boot());
    Enter();
    const int coins = SaveDataManager::GetCoins();
    DailyRewardsUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(DailyRewardsInitialise::DailyRewardsAvailable());
    EXPECT_TRUE(screen->ShowsConnectionError());
    EXPECT_TRUE(Shown(kCanvas + "/ErrorPopup"));
    EXPECT_FALSE(Shown(kCanvas + "/MainPanel"));
    screen->OnClaimButtonClicked();
    EXPECT_EQ(SaveDataManager::GetCoins(), coins);
    EXPECT_FALSE(Prefs().HasKey("LastDailyRewardTime"));
    ASSERT_TRUE(ui().Click(kCanvas + "/ErrorPopup/Panel/OkButton")) << ui().lastError();
    Frames(2);
    EXPECT_TRUE(HangarUI::Current()->contentShown());
    EXPECT_EQ(engine().scenes().sceneCount(), 1);
}

// A gun-upgrade day upgrades the active ship's gun for free; with the gun at its last level it
// gives its coins instead. Either way the day is claimed once.
TEST_F(DailyRewardsScreenTest, AGunUpgradeDayUpgradesTheGunOrPaysWhenItCannot) {
    for (const bool maxed : {false, true}) {
        SCOPED_TRACE(maxed ? "gun at its last level" : "gun can go further");
        std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData();
        ASSERT_TRUE(ship);
        const int last = ship->GetGunTypeNumUpgrades() - 1;
        ship->m_xSaveData().m_iGunTypeUpgradeLevel = maxed ? last : 0;
        // Day 4 (a gun upgrade) is next, the last claim a day and an hour before the clock.
        Prefs().SetInt("LastDailyRewardIndex", 3);
        Prefs().SetString("LastDailyRewardTime",
                          FormatRoundTrip(DailyRewardsInitialise::DeviceNow().AddSeconds(-25 * 3600)));
        Enter();
        DailyRewardsUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->m_axRewardData[3].m_eType, DailyRewardType::GUN_UPGRADE);
        ASSERT_TRUE(screen->Standing().available);
        const int coins = SaveDataManager::GetCoins();
        ASSERT_TRUE(ui().Click(kClaim)) << ui().lastError();
        const int level = SaveDataManager::GetActiveShipData()->m_xSaveData().m_iGunTypeUpgradeLevel;
        EXPECT_EQ(level, maxed ? last : 1);
        EXPECT_EQ(SaveDataManager::GetCoins(), coins + (maxed ? screen->m_axRewardData[3].m_iMetadata : 0));
        EXPECT_EQ(ui().ReadText(kCanvas + "/RewardPopup/Panel/Title"), maxed ? "COINS!" : "GUN UPGRADED!");
        EXPECT_EQ(Prefs().GetInt("LastDailyRewardIndex", -1), 4);
        ASSERT_TRUE(ui().Click(kPopupOk));
        Close();
    }
}

// With a world-time service set, the screen opened while its answer is on the way waits for it,
// then offers the day on the time it gave. The service is a local one.
TEST_F(DailyRewardsScreenTest, AScreenOpenedBeforeTheAnswerWaitsForIt) {
    LocalServer local;
    local.server().Get(WorldClock::kServicePath, [&local](const httplib::Request&, httplib::Response& res) {
        local.Stall(std::chrono::milliseconds(300));
        res.set_content(R"({"unixtime":1799000000})", "application/json");
    });
    WorldClockSettings network;
    network.source = WorldClockSource::Network;
    network.address = local.Url("");
    WorldClock::Configure(network);
    Restart();
    ASSERT_TRUE(Boot());
    Enter();
    ASSERT_TRUE(DailyRewardsInitialise::FetchStarted());
    ASSERT_FALSE(DailyRewardsInitialise::FetchFinished());
    DailyRewardsUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ui().ReadText(kTime), "Fetching the world time...");
    EXPECT_FALSE(Shown(kClaim));
    ASSERT_TRUE(FramesUntil([] { return DailyRewardsInitialise::FetchFinished(); }, 5));
    Frames(2);
    EXPECT_TRUE(DailyRewardsInitialise::DailyRewardsAvailable());
    EXPECT_EQ(ui().ReadText(kTime), "You can claim your reward!");
    EXPECT_TRUE(Shown(kClaim));
    EXPECT_GE(screen->Now().Seconds(), DailyRewardsInitialise::FetchedWorldTime().Seconds());
    EXPECT_EQ(DailyRewardsInitialise::FetchedWorldTime(), DateTime::FromCivil(2027, 1, 3, 18, 13, 20));
}

}  // namespace
}  // namespace brisal::testing
