// The main menu's buttons, each pressed like a player would: quick start (to the challenges of a
// level that exists and is owned), the hangar and back, flight school once the tutorials are done,
// and the hidden erase button with its own confirmation.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/TutorialState.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"
#include "ui/MainMenuUI.h"
#include "ui/PreGameUI.h"

namespace brisal {
namespace {

class MainMenuButtonsTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        ASSERT_TRUE(Boot());
        Frames(2);
        ui_ = std::make_unique<UiTestDriver>(engine());
    }
    UiTestDriver& ui() { return *ui_; }
    bool UntilScene(const char* scene) {
        return FramesUntil([&] { return ActiveScene() == scene; });
    }
    int Logged(std::string_view part) const {
        int n = 0;
        for (const LogLine& line : log_.Lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }

    std::unique_ptr<UiTestDriver> ui_;
};

TEST_F(MainMenuButtonsTest, HangarAndBackAgain) {
    ASSERT_TRUE(ui().Click("MenuCanvas/Hangar")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Hangar"));
    Frames(2);
    ui().PressBack();
    ASSERT_TRUE(UntilScene("MainMenu"));
    Frames(2);
    EXPECT_TRUE(ui().IsHittable("MenuCanvas/QuickStart"));
}

// Quick start opens the challenges of the last level flown when that level exists and is owned;
// otherwise the first level, with a line saying why.
TEST_F(MainMenuButtonsTest, QuickStartOpensTheChallengesOfALevelThatCanBeFlown) {
    struct Case {
        const char* lastPlayed;
        bool owned;
        const char* flown;
        const char* logged;
    };
    const Case cases[] = {
        {"", false, "generator_0", ""},
        {"generator_1", true, "generator_1", ""},
        {"generator_2", false, "generator_0", "is not owned"},
        {"generator_99", false, "generator_0", "is no level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastPlayed);
        log_.Clear();
        SaveDataManager::SetLastPlayedLevelID(c.lastPlayed);
        PlayerData* player = PlayerData::Get();
        if (c.owned && !player->isLevelPurchased(c.lastPlayed)) player->purchaseLevel(c.lastPlayed);
        EXPECT_EQ(MainMenuUI::QuickStartLevel(), c.flown);
        if (*c.logged) {
            EXPECT_EQ(Logged(c.logged), 1);
        }
    }
    SaveDataManager::SetLastPlayedLevelID("generator_99");
    ASSERT_TRUE(ui().Click("MenuCanvas/QuickStart")) << ui().lastError();
    ASSERT_TRUE(UntilScene("PreGame"));
    Frames(2);
    ASSERT_NE(PreGameUI::Current(), nullptr);
    EXPECT_EQ(PreGameUI::Current()->mode(), PreGameUI::PreGameMode::CHALLENGES);
    EXPECT_EQ(PlayerData::Get()->activeLevel.generatorName, "generator_0");
}

// Flight school shows once the tutorials are done and flies the lesson as a replay: every control
// works and the counters count.
TEST_F(MainMenuButtonsTest, FlightSchoolReplaysTheLessonWithEveryControl) {
    ASSERT_TRUE(TutorialManager::TutorialsCompleted());
    ASSERT_TRUE(ui().IsHittable("MenuCanvas/FlightSchool")) << ui().lastError();
    EXPECT_TRUE(TutorialManager::IsPassiveTutorialActive());
    ASSERT_TRUE(ui().Click("MenuCanvas/FlightSchool")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Main"));
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }));
    Frames(3);
    EXPECT_EQ(PlayerData::Get()->activeLevel.generatorName, "generator_7");
    EXPECT_TRUE(TutorialManager::IsPassiveTutorialActive());
    EXPECT_FALSE(TutorialState::IsRunning()) << "a replay freezes no counters";
    EXPECT_TRUE(ui().IsHittable("HUDCanvas/SafeArea/FireButton"));
    EXPECT_EQ(SaveDataManager::GetLastTutorialID(), "basics");
}

// Leaving the menu another way takes the waiting replay along: it does not follow into a real run.
TEST_F(MainMenuButtonsTest, TheReplayStaysBehindWhenTheMenuIsLeftAnotherWay) {
    ASSERT_TRUE(TutorialManager::IsPassiveTutorialActive());
    ASSERT_TRUE(ui().Click("MenuCanvas/Hangar")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Hangar"));
    EXPECT_FALSE(TutorialManager::IsPassiveTutorialActive());
}

TEST_F(MainMenuButtonsTest, EraseAsksFirstAndThenStartsOver) {
    SaveDataManager::AddCoins(500, "Test");
    Object* debug = ui().Find("MenuCanvas/DebugButtons");
    EXPECT_EQ(debug, nullptr) << "the debug buttons are hidden";
    auto* menu = engine().FindObjectOfType<MainMenuUI>();
    ASSERT_NE(menu, nullptr);
    menu->_debugButtonContainer->SetActive(true);
    Frames(1);
    ASSERT_TRUE(ui().Click("MenuCanvas/DebugButtons/EraseProgress")) << ui().lastError();
    Frames(1);
    ASSERT_TRUE(ui().Click("MenuCanvas/ErasePopup/Panel/Cancel")) << ui().lastError();
    EXPECT_EQ(SaveDataManager::GetCoins(), 500);
    ASSERT_TRUE(ui().Click("MenuCanvas/DebugButtons/EraseProgress")) << ui().lastError();
    Frames(1);
    ASSERT_TRUE(ui().Click("MenuCanvas/ErasePopup/Panel/Confirm")) << ui().lastError();
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    EXPECT_FALSE(TutorialManager::TutorialsCompleted());
    // Skip tutorial, beside it, gives the starting coins once and marks the tutorials done.
    ASSERT_TRUE(ui().Click("MenuCanvas/DebugButtons/SkipTutorial")) << ui().lastError();
    EXPECT_TRUE(TutorialManager::TutorialsCompleted());
    EXPECT_EQ(SaveDataManager::GetCoins(), 200);
}

}  // namespace
}  // namespace brisal
