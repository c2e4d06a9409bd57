// The hangar stand-in and the fortune wheel's way on, on the booted game: the hangar shows the
// banked coins and the active ship, PLAY flies the last level played, and MENU or the back key
// lead back; the fortune wheel leads on to the hangar. No screen a run ends on strands the player.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/Player.h"
#include "ui/HangarStandInUI.h"
#include "ui/SceneLinkButton.h"

namespace brisal::testing {
namespace {

// Each test starts on a freshly booted game with a driver for clicks and text. The ASSERT in SetUp
// matters: when Boot() fails, gtest skips the test body, so no test runs with driver_ still null.
class HangarStandInTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1920, 1080);
        ASSERT_TRUE(Boot());
        driver_ = std::make_unique<UiTestDriver>(engine());
    }
    UiTestDriver& ui() { return *driver_; }
    // LoadScene is followed by two frames before the scene is checked. A failed ASSERT here only
    // returns from Go, so the calling test carries on with its next line.
    void Go(const char* scene) {
        engine().scenes().LoadScene(scene);
        Frames(2);
        ASSERT_EQ(ActiveScene(), scene);
    }
    // Checks the scene before each frame, so it returns at once when already there and gives up
    // after `frames` steps.
    bool ArriveAt(const char* scene, int frames = 120) {
        for (int i = 0; i < frames && ActiveScene() != scene; ++i) Frames(1);
        return ActiveScene() == scene;
    }
    std::unique_ptr<UiTestDriver> driver_;
};

TEST_F(HangarStandInTest, ShowsTheBankedCoinsAndTheActiveShip) {
    // Adds the difference, not a fixed sum, so the balance lands on 1234 whatever it was: from 200
    // it adds 1034.
    SaveDataManager::AddCoins(1234 - SaveDataManager::GetCoins(), "Test");
    Go("Hangar");
    EXPECT_EQ(ui().ReadText("HangarCanvas/Coins/Amount"), "1234");
    EXPECT_EQ(ui().ReadText("HangarCanvas/ShipName"), HangarStandInUI::ActiveShipTitle());
    EXPECT_EQ(HangarStandInUI::ActiveShipTitle(), "SHIP 1") << "the starter ship";
    SaveDataManager::AddCoins(6, "Test");
    Frames(1);
    EXPECT_EQ(ui().ReadText("HangarCanvas/Coins/Amount"), "1240") << "the balance is read each frame";
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(HangarStandInTest, PlayFliesTheLastLevelPlayed) {
    struct Case {
        const char* saved;
        const char* flown;
    };
    for (const Case& c : {Case{"", "generator_0"}, Case{"generator_2", "generator_2"},
                          Case{"no_such_level", "generator_0"}, Case{"../../etc", "generator_0"}}) {
        SCOPED_TRACE(c.saved);
        SaveDataManager::SetLastPlayedLevelID(c.saved);
        Go("Hangar");
        // Read anew in each round, because the count keeps growing across the four cases.
        const int played = SaveDataManager::GetNumGamesPlayed();
        ASSERT_TRUE(ui().Click("HangarCanvas/Play")) << ui().lastError();
        // No frame has run since the first click, so the hangar is still the active scene and its
        // button must refuse by itself.
        EXPECT_FALSE(ui().Click("HangarCanvas/Play")) << "a second tap starts no second run";
        ASSERT_TRUE(ArriveAt("Main"));
        EXPECT_EQ(PlayerData::Get()->activeLevel.generatorName, c.flown);
        EXPECT_EQ(SaveDataManager::GetNumGamesPlayed(), played + 1);
        Go("MainMenu");
    }
}

TEST_F(HangarStandInTest, EveryStandInScreenHasAWayOn) {
    struct Case {
        const char* from;
        const char* how;  // a button's path, or "back" for the back key
        const char* to;
    };
    for (const Case& c :
         {Case{"MainMenu", "MenuCanvas/Hangar", "Hangar"}, Case{"Hangar", "HangarCanvas/Back", "MainMenu"},
          Case{"Hangar", "back", "MainMenu"}, Case{"FortuneWheel", "WheelCanvas/ToHangar", "Hangar"},
          Case{"FortuneWheel", "back", "Hangar"}}) {
        SCOPED_TRACE(std::string(c.from) + " by " + c.how);
        Go(c.from);
        // Cleared after Go, so that the event checked below can only come from leaving by this
        // route.
        log_.Clear();
        if (std::string(c.how) == "back")
            ui().PressBack();
        else
            ASSERT_TRUE(ui().Click(c.how)) << ui().lastError();
        ASSERT_TRUE(ArriveAt(c.to, 5));
        EXPECT_TRUE(log_.Contains(std::string("Event: OnEnteredScreen: ") + c.to));
        Frames(2);
        EXPECT_EQ(ActiveScene(), c.to) << "one press leaves once";
    }
}

TEST_F(HangarStandInTest, ALinkToNoSceneLeadsNowhereAndSaysSo) {
    Go("Hangar");
    for (const char* bad : {"NoSuchScreen", "../Scenes/MainMenu", ""}) {
        SCOPED_TRACE(bad);
        Object* o = engine().CreateObject("Link", &ui().Find("HangarCanvas")->transform());
        SceneLinkButton* broken = o->AddComponent<SceneLinkButton>();
        // Set before the first frame runs, since that frame is expected to report the bad name.
        broken->sceneName = bad;
        log_.Clear();
        Frames(1);
        EXPECT_EQ(log_.Errors().size(), 1u);
        // Calls the handler directly, so the refusal is tested even without a click reaching the
        // button.
        broken->Follow();
        Frames(2);
        EXPECT_EQ(ActiveScene(), "Hangar");
        // Removes this link so that the next round's count of one error is about its own link
        // alone.
        Destroy(o);
    }
}

}  // namespace
}  // namespace brisal::testing
