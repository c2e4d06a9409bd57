// The rate-this-app prompt and the come-back notifications on the booted game: the prompt's
// limits (once a day, "Maybe Later" pushes it back, "No Thanks" and "Rate Now" end it, a dialog
// closed unanswered is not taken as rated), its refusal over a video, the browser opened through
// the recorder, and the reminder schedule, rebuilt at every start and not doubled by a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "animals/AnimalManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/services/AppShell.h"
#include "platform/ui/UiTestDriver.h"
#include "services/NotificationManager.h"
#include "shared/DateTime.h"
#include "ui/RateApp.h"
#include "ui/RewardVideoUI.h"

namespace brisal::testing {
namespace {

class RateAppTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Boot());
        SetUrlRecorder([this](std::string_view url) { opened_.emplace_back(url); });
    }
    void LastAskedDaysAgo(double days) {
        SaveDataManager::Get()->m_xSaveData._lastRateAppRequest =
            DateTime::LocalNow().AddSeconds(-static_cast<std::int64_t>(days * 86400));
    }
    bool Ask(RateApp::RequestPlacement p = RateApp::RequestPlacement::GameOverReturnToHangar) {
        const bool shown = RateApp::TryRateApp(p);
        Frames(2);
        return shown;
    }
    void Press(const char* button) {
        UiTestDriver ui(engine());
        ASSERT_TRUE(ui.Click(std::string("RateAppCanvas/Panel/") + button));
        Frames(2);
        ASSERT_EQ(RateAppDialogUI::Current(), nullptr);
    }
    std::vector<std::string> opened_;
};

TEST_F(RateAppTest, TheAnswersDecideWhetherAndWhenThePromptComesBack) {
    struct Case {
        const char* button;  // null: closed with the back key
        double daysLater;    // when it is asked again
        bool askedAgain, rated, pageOpened;
    };
    const Case cases[] = {
        {"MaybeLater", 3.5, false, false, false}, {"MaybeLater", 4.1, true, false, false},
        {nullptr, 4.1, true, false, false},       {"NoThanks", 30, false, true, false},
        {"RateNow", 30, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button ? c.button : "back key") + " then " + std::to_string(c.daysLater));
        SaveDataManager::Get()->m_xSaveData._didRateApp = false;
        opened_.clear();
        LastAskedDaysAgo(2);
        ASSERT_TRUE(Ask());
        EXPECT_FALSE(Ask()) << "one dialog at a time, and once a day";
        if (c.button) {
            Press(c.button);
        } else {
            RateAppDialogUI::Current()->Answer("");
            Frames(2);
        }
        EXPECT_EQ(SaveDataManager::GetDidRateApp(), c.rated);
        EXPECT_EQ(opened_.size(), c.pageOpened ? 1u : 0u);
        // Time passes: the stored request moves back by that much.
        auto& last = SaveDataManager::Get()->m_xSaveData._lastRateAppRequest;
        last = last.AddSeconds(-static_cast<std::int64_t>(c.daysLater * 86400));
        const bool again = Ask();
        EXPECT_EQ(again, c.askedAgain);
        if (again) Press("MaybeLater");
    }
    // The debug panel asks whatever the limits say.
    EXPECT_TRUE(Ask(RateApp::RequestPlacement::Debug));
    Press("NoThanks");
    ASSERT_FALSE(opened_.empty());
    EXPECT_EQ(opened_.back(), RateApp::kStorePage);
}

TEST_F(RateAppTest, ThePromptWaitsWhileAVideoIsOnScreen) {
    LastAskedDaysAgo(2);
    ASSERT_TRUE(RewardVideoUI::Play(nullptr));
    Frames(1);
    EXPECT_FALSE(Ask());
    EXPECT_TRUE(log_.Contains("Rate App: not asked over another popup, a video or a tutorial"));
}

class NotificationsTest : public GameTest {};

TEST_F(NotificationsTest, EveryStartReplacesTheRemindersWithAFreshSet) {
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        NotificationManager::SetService(std::make_shared<DesktopNotifications>(dataDir_));
        ASSERT_TRUE(Boot());
        const auto scheduled = DesktopNotifications::Read(dataDir_);
        ASSERT_EQ(scheduled.size(), 4u) << "cleared, not added to";
        const int delays[] = {1440, 2880, 10080, 30240};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scheduled[i].notification.id, i + 1);
            EXPECT_EQ(scheduled[i].notification.delayMinutes, delays[i]);
            EXPECT_FALSE(scheduled[i].due.empty());
        }
        EXPECT_EQ(scheduled[0].notification.message, "Pick up your daily reward!");
        EXPECT_EQ(scheduled[2].notification.title, launch == 0 ? "Complete the Ark" : "Best score");
        EXPECT_EQ(scheduled[3].notification.message,
                  "You've fallen down the leaderboard. Get back out there!");
        // Every species rescued before the next start.
        if (AnimalManager* animals = AnimalManager::Get())
            for (const auto& [id, animal] : animals->_animals) SaveDataManager::OnAnimalRescued(id);
        SaveDataManager::Get()->Save();
        Restart();
    }
}

}  // namespace
}  // namespace brisal::testing
