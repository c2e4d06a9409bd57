// A new pilot's first minutes pressed through the screens: the main menu, the hangar's first
// lesson, the flight school level stage by stage (pauses, the pointer, taps, controls and
// distances), the post-game panel, and the hangar again, from where PLAY now leads to a real run.
// Then the retry that picks a lesson up where the ship went down, and flight school replayed.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiTestDriver.h"
#include "shared/TutorialState.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"

namespace brisal {
namespace {

class TutorialScenarioTest : public testing::GameTest {
protected:
    TutorialScenarioTest() { skipTutorial_ = false; }
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        ASSERT_TRUE(Boot());
        Frames(2);
        ui_ = std::make_unique<UiTestDriver>(engine());
    }
    UiTestDriver& ui() { return *ui_; }
    int Stage() const { return TutorialManager::Get()->ActiveStageIndex(); }
    bool UntilScene(const char* scene) {
        return FramesUntil([&] { return ActiveScene() == scene; });
    }
    // A finger down and up on the middle of the screen.
    void Tap() {
        Input().scripted().Press(7, {640, 360}).Wait().Release(7);
        Frames(2);
    }
    bool FramesUntilStage(int stage, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && Stage() != stage; ++i) Frames(1);
        return Stage() == stage;
    }
    void MakeTheShipImmortal() {
        if (PlayerData* data = PlayerData::Get()) data->debugIsImmortal = true;
    }

    std::unique_ptr<UiTestDriver> ui_;
};

TEST_F(TutorialScenarioTest, AFreshSaveIsGuidedFromTheMenuThroughFlightSchoolToTheFirstRealRun) {
    MakeTheShipImmortal();
    const int bank = SaveDataManager::GetCoins();
    EXPECT_FALSE(TutorialManager::TutorialsCompleted());
    EXPECT_FALSE(ui().IsHittable("MenuCanvas/FlightSchool")) << "no replay before the lesson";
    // Quick start before the lesson goes to the hangar, where the lesson begins.
    ASSERT_TRUE(ui().Click("MenuCanvas/QuickStart")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Hangar"));
    Frames(2);
    ASSERT_TRUE(TutorialManager::IsTutorialActive());
    EXPECT_EQ(Stage(), 0);
    EXPECT_EQ(SaveDataManager::GetCoins(), bank + 200) << "the starting coins, added";
    EXPECT_EQ(ui().ReadText("HangarCanvas/TutorialText/Label"),
              "Welcome, pilot! Tap PLAY to fly your first lesson.");
    EXPECT_NE(ui().Find("HangarCanvas/ButtonTray/Play/TutorialPointer"), nullptr)
        << "the pointer sits on PLAY";

    ASSERT_TRUE(ui().Click("HangarCanvas/ButtonTray/Play")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Main"));
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }));
    Frames(2);
    EXPECT_EQ(PlayerData::Get()->activeLevel.generatorName, "generator_7");
    Player* ship = Player::UserPlayer();
    // The welcome pauses play until a tap, which counts only after a moment.
    ASSERT_EQ(Stage(), 1);
    EXPECT_TRUE(ship->isPaused);
    EXPECT_TRUE(TutorialState::IsRunning());
    Tap();
    EXPECT_EQ(Stage(), 1) << "a tap before the stage's minimum time does nothing";
    Frames(60);
    Tap();
    ASSERT_EQ(Stage(), 2);
    EXPECT_FALSE(ship->isPaused) << "the stage's pause is undone by the stage";
    // Steering to 30 m, then FIRE with the pointer on it.
    ASSERT_TRUE(FramesUntilStage(3));
    EXPECT_EQ(ui().ReadText("HUDCanvas/TutorialText/Label"), "Hold FIRE to shoot, then let go. Key: Space.")
        << "the text names the fire key";
    EXPECT_NE(ui().Find("HUDCanvas/SafeArea/FireButton/TutorialPointer"), nullptr);
    EXPECT_TRUE(ui().IsHittable("HUDCanvas/SafeArea/FireButton"));
    ASSERT_TRUE(ui().Click("HUDCanvas/SafeArea/FireButton")) << ui().lastError();
    EXPECT_EQ(Stage(), 4);
    ASSERT_TRUE(FramesUntilStage(5));
    ASSERT_TRUE(ui().Click("HUDCanvas/SafeArea/SlowMotionButton")) << ui().lastError();
    EXPECT_EQ(Stage(), 6);
    ASSERT_TRUE(FramesUntilStage(7));
    EXPECT_TRUE(ship->isPaused);
    Frames(70);
    Tap();
    // The lesson is done: progress stored, the level ends on the post-game panel.
    EXPECT_FALSE(TutorialManager::IsTutorialActive());
    EXPECT_TRUE(TutorialManager::TutorialsCompleted());
    EXPECT_EQ(SaveDataManager::GetLastTutorialID(), "basics");
    ASSERT_TRUE(
        FramesUntil([&] { return ui().IsHittable("PostGameCanvas/Container/TutorialCompletePanel/Next"); }));
    ASSERT_TRUE(ui().Click("PostGameCanvas/Container/TutorialCompletePanel/Next")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Hangar"));
    Frames(2);
    EXPECT_FALSE(TutorialManager::IsTutorialActive());
    // Now PLAY leads to the pre-game screen and a real run.
    ASSERT_TRUE(ui().Click("HangarCanvas/ButtonTray/Play")) << ui().lastError();
    ASSERT_TRUE(UntilScene("PreGame"));
    Frames(2);
    ASSERT_TRUE(ui().Click("PreGameCanvas/ButtonTray/Play")) << ui().lastError();
    Frames(1);
    ASSERT_TRUE(ui().Click("PreGameCanvas/ButtonTray/Play")) << ui().lastError();
    ASSERT_TRUE(UntilScene("Main"));
    EXPECT_EQ(PlayerData::Get()->activeLevel.generatorName, "generator_0");
    EXPECT_FALSE(TutorialState::IsRunning());
    EXPECT_EQ(SaveDataManager::GetCoins(), bank + 200) << "no coins taken";
}

// Retrying after going down at z = 90: the ship starts there again and the lesson skips to the
// stage that ends beyond it.
TEST_F(TutorialScenarioTest, ARetryPicksTheLessonUpWhereTheShipWentDown) {
    MakeTheShipImmortal();
    TutorialManager::Get()->UseSetup(TutorialManager::Get()->m_xTutorialSetup);
    LevelSettings level;
    level.generatorName = "generator_7";
    PlayerData::Get()->activeLevel = level;
    StartGame::EnterGame("Test", "Test");
    ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }));
    Frames(2);
    ASSERT_TRUE(TutorialManager::IsTutorialActive());
    EXPECT_EQ(Stage(), 1) << "PLAY's stage is skipped: the level has no hangar button";
    Player* ship = Player::UserPlayer();
    Vec3 at = ship->transform().position();
    at.z = 90.f;
    ship->transform().SetPosition(at);
    TutorialManager::CachePlayerPosition();
    TutorialManager::EndActiveTutorial(false);
    EXPECT_FALSE(ship->isPaused) << "the welcome's pause went with the tutorial";
    engine().scenes().LoadScene("Main", LoadSceneMode::Single);
    Frames(2);
    ASSERT_TRUE(
        FramesUntil([] { return Player::UserPlayer() != nullptr && TutorialManager::IsTutorialActive(); }));
    Frames(3);
    ASSERT_TRUE(TutorialManager::IsARetry());
    EXPECT_NEAR(Player::UserPlayer()->transform().position().z, 90.f, 2.f);
    // Stages end at 30 and 80 m (past), then a control press: that stage is where it picks up.
    EXPECT_EQ(Stage(), 5);
}

}  // namespace
}  // namespace brisal
