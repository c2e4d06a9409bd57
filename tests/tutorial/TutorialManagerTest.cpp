// The tutorial manager's stage machine on a small setup of its own: events moving stages on, back
// and out, the controls each stage enables or hides, chains of prerequisites, the progress stored,
// the starting coins, and the content errors a setup can carry.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "persistence/PlayerStat.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "shared/TutorialState.h"
#include "tutorial/TutorialElement.h"
#include "tutorial/TutorialManager.h"

namespace brisal {
namespace {

TutorialStageData Stage(std::string advance, std::vector<std::string> enabled = {},
                        std::vector<std::string> hidden = {}) {
    TutorialStageData s;
    s.m_xAdvanceEvent = std::move(advance);
    s.m_xBackEvent = "Back";
    s.m_xResetEvent = "Abort";
    s.m_xActiveTutorialElementIDs = std::move(enabled);
    s.m_xHiddenTutorialElementIDs = std::move(hidden);
    s.m_sDisplayText = "words";
    return s;
}

TutorialData Tutorial(std::string id, std::string prerequisite, std::vector<TutorialStageData> stages,
                      bool manual = false) {
    TutorialData t;
    t._id = std::move(id);
    t.m_xPrerequisiteTutorial = std::move(prerequisite);
    t.m_xStages = std::move(stages);
    t._isManuallyTriggered = manual;
    return t;
}

class TutorialManagerTest : public testing::GameTest {
protected:
    TutorialManagerTest() { skipTutorial_ = false; }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Boot());
        manager_ = TutorialManager::Get();
        ASSERT_NE(manager_, nullptr);
    }
    // "first" (three stages), then "second", then the replay "again" after it; "second" is final
    // unless a test says otherwise.
    TutorialSetup ThreeTutorials() {
        TutorialSetup setup;
        setup.m_iInitialCoins = 150;
        setup.m_xData = {
            Tutorial("again", "second", {Stage("Go")}, true),
            Tutorial("first", "", {Stage("Go", {"A"}, {"C"}), Stage("Go2", {"B"}), Stage("Go3")}),
            Tutorial("second", "first", {Stage("Go")})};
        return setup;
    }
    TutorialElement* Element(const std::string& id) {
        Object* o = engine().CreateObject(id);
        o->AddComponent<RectTransform>();
        o->AddComponent<CanvasGroup>();
        o->AddComponent<Button>();
        auto* e = o->AddComponent<TutorialElement>();
        e->SetElementID(id);
        return e;
    }
    static bool Interactive(const TutorialElement* e) { return e->GetComponent<CanvasGroup>()->interactable; }
    std::string Active() const {
        const TutorialData* t = manager_->ActiveTutorial();
        return t ? t->_id : "none";
    }

    int Logged(std::string_view part) const {
        int n = 0;
        for (const LogLine& line : log_.Lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }

    TutorialManager* manager_ = nullptr;
};

TEST_F(TutorialManagerTest, EventsMoveTheStagesAsTheTableSays) {
    manager_->UseSetup(ThreeTutorials());
    TutorialManager::RegisterAvailableTutorialData({"first", "second"});
    ASSERT_EQ(Active(), "first");
    struct Case {
        const char* event;
        int stageAfter;
        const char* activeAfter;
    };
    // One event per frame; "Go" twice in one frame is a separate case below.
    const Case cases[] = {
        {"Back", 0, "first"},   // back on the first stage does nothing
        {"Abort", 0, "first"},  // nor does the reset event
        {"Nothing", 0, "first"}, {"Go", 1, "first"},   {"Go", 1, "first"},  // the old event is spent
        {"Back", 0, "first"},    {"Go", 1, "first"},   {"Go2", 2, "first"}, {"Back", 1, "first"},
        {"Go2", 2, "first"},     {"Go3", 0, "second"},  // the last stage ends it; the next one starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Frames(1);
        TutorialManager::HandleTutorialEvent(c.event);
        EXPECT_EQ(manager_->ActiveStageIndex(), c.stageAfter);
        EXPECT_EQ(Active(), c.activeAfter);
    }
    Frames(1);
    TutorialManager::HandleTutorialEvent("Abort");  // stage 0: ignored
    EXPECT_EQ(Active(), "second");
}

TEST_F(TutorialManagerTest, TheSameEventTwiceInOneFrameMovesOneStage) {
    manager_->UseSetup(ThreeTutorials());
    TutorialManager::RegisterAvailableTutorialData({"first"});
    Frames(1);
    TutorialManager::HandleTutorialEvent("Go");
    TutorialManager::HandleTutorialEvent("Go");
    EXPECT_EQ(manager_->ActiveStageIndex(), 1);
    TutorialManager::HandleTutorialEvent("Go2");  // another event that frame still counts
    EXPECT_EQ(manager_->ActiveStageIndex(), 2);
}

TEST_F(TutorialManagerTest, EachStageEnablesItsControlsHidesSomeAndLeavesTheRestShownButInert) {
    TutorialElement* a = Element("A");
    TutorialElement* b = Element("B");
    TutorialElement* c = Element("C");
    manager_->UseSetup(ThreeTutorials());
    TutorialManager::RegisterAvailableTutorialData({"first"});
    // Stage 0: A enabled, C hidden, B inert.
    EXPECT_TRUE(Interactive(a));
    EXPECT_FALSE(Interactive(b));
    EXPECT_TRUE(b->object().activeSelf());
    EXPECT_FALSE(c->object().activeSelf());
    // A control that comes along mid-stage gets the stage's state at once.
    TutorialElement* late = Element("B");
    EXPECT_FALSE(Interactive(late));
    Frames(1);
    TutorialManager::HandleTutorialEvent("Go");
    EXPECT_FALSE(Interactive(a));
    EXPECT_TRUE(Interactive(b));
    EXPECT_TRUE(Interactive(late));
    EXPECT_TRUE(c->object().activeSelf()) << "what the tutorial hid shows again";
    // Ending the tutorial without success gives every control back.
    TutorialManager::EndActiveTutorial(false);
    EXPECT_TRUE(Interactive(a));
    EXPECT_TRUE(Interactive(b));
}

TEST_F(TutorialManagerTest, PrerequisitesChainTheTutorialsAndAReplayLeavesTheProgressAlone) {
    manager_->UseSetup(ThreeTutorials());
    EXPECT_FALSE(TutorialManager::TutorialsCompleted());
    // A host of a later tutorial alone starts nothing.
    TutorialManager::RegisterAvailableTutorialData({"second"});
    EXPECT_EQ(Active(), "none");
    TutorialManager::RegisterAvailableTutorialData({"first"});
    EXPECT_EQ(Active(), "first");
    EXPECT_TRUE(TutorialState::IsRunning());
    for (const char* e : {"Go", "Go2", "Go3"}) {
        Frames(1);
        TutorialManager::HandleTutorialEvent(e);
    }
    EXPECT_EQ(SaveDataManager::GetLastTutorialID(), "first");
    EXPECT_EQ(Active(), "second") << "the host of the next one was there already";
    Frames(1);
    TutorialManager::HandleTutorialEvent("Go");
    EXPECT_TRUE(TutorialManager::TutorialsCompleted());
    EXPECT_EQ(SaveDataManager::GetLastTutorialID(), "second");

    // The replay: counters move and the controls all work; finishing it changes no progress.
    TutorialManager::RegisterAvailableTutorialData({"again"});
    EXPECT_TRUE(TutorialManager::IsPassiveTutorialActive());
    EXPECT_FALSE(TutorialManager::IsTutorialActive());
    EXPECT_FALSE(TutorialState::IsRunning());
    Frames(1);
    TutorialManager::HandleTutorialEvent("Go");
    EXPECT_EQ(manager_->LastTutorial()->_id, "second");
    EXPECT_TRUE(TutorialManager::TutorialsCompleted());
    TutorialManager::RegisterAvailableTutorialData({"again"});
    EXPECT_TRUE(TutorialManager::IsPassiveTutorialActive()) << "the replay can be had again";
}

TEST_F(TutorialManagerTest, CountersStandStillWhileATutorialRuns) {
    manager_->UseSetup(ThreeTutorials());
    PlayerStat stat;
    stat.Add(2);
    TutorialManager::RegisterAvailableTutorialData({"first"});
    stat.Add(5);
    EXPECT_EQ(stat.Value(), 2);
    TutorialManager::EndActiveTutorial(false);
    stat.Add(5);
    EXPECT_EQ(stat.Value(), 7);
}

// The starting coins come once, as an addition: a reset, a second start or a skip never take the
// banked coins away.
TEST_F(TutorialManagerTest, TheStartingCoinsAreAddedOnceAndNeverTakeCoinsAway) {
    SaveDataManager::AddCoins(400, "Test");
    const int bank = SaveDataManager::GetCoins();
    manager_->UseSetup(ThreeTutorials());
    TutorialManager::RegisterAvailableTutorialData({"first"});
    EXPECT_EQ(SaveDataManager::GetCoins(), bank + 150);
    manager_->ResetAllTutorials();
    TutorialManager::RegisterAvailableTutorialData({"first"});
    EXPECT_EQ(SaveDataManager::GetCoins(), bank + 150);
    TutorialManager::SkipAllTutorials();
    EXPECT_EQ(SaveDataManager::GetCoins(), bank + 150);
    EXPECT_TRUE(TutorialManager::TutorialsCompleted());
    EXPECT_EQ(SaveDataManager::GetLastTutorialID(), "second");
}

TEST_F(TutorialManagerTest, SkippingWithNoneReachedGivesTheStartingCoinsOnce) {
    manager_->UseSetup(ThreeTutorials());
    const int bank = SaveDataManager::GetCoins();
    TutorialManager::SkipAllTutorials();
    TutorialManager::SkipAllTutorials();
    EXPECT_EQ(SaveDataManager::GetCoins(), bank + 150);
}

TEST_F(TutorialManagerTest, AStageWhoseControlThisScreenLacksIsSkipped) {
    TutorialSetup setup = ThreeTutorials();
    setup.m_xData[1].m_xStages[0].m_xPointerTutorialElementID = "NotHere";
    manager_->UseSetup(setup);
    TutorialManager::RegisterAvailableTutorialData({"first"});
    EXPECT_EQ(manager_->ActiveStageIndex(), 1);
    EXPECT_EQ(Logged("which this screen does not have; skipping it"), 1);
}

TEST_F(TutorialManagerTest, AHostLeftBeforeItsTutorialGotGoingTakesTheTutorialAlong) {
    manager_->UseSetup(ThreeTutorials());
    TutorialManager::RegisterAvailableTutorialData({"first"});
    TutorialManager::UnregisterAvailableTutorialData({"first"});
    EXPECT_EQ(Active(), "none");
    TutorialManager::RegisterAvailableTutorialData({"first"});
    Frames(1);
    TutorialManager::HandleTutorialEvent("Go");
    TutorialManager::UnregisterAvailableTutorialData({"first"});
    EXPECT_EQ(Active(), "first") << "once under way it follows the player to the next screen";
}

TEST_F(TutorialManagerTest, ASetupWithBrokenChainsLeavesThoseTutorialsOut) {
    struct Case {
        const char* what;
        TutorialSetup setup;
        std::vector<std::string> kept;
        const char* logged;
    };
    auto setupOf = [](std::vector<TutorialData> data) {
        TutorialSetup s;
        s.m_xData = std::move(data);
        return s;
    };
    const std::vector<Case> cases = {
        {"missing",
         setupOf({Tutorial("a", "", {Stage("Go")}), Tutorial("b", "ghost", {Stage("Go")}),
                  Tutorial("c", "b", {Stage("Go")})}),
         {"a"},
         "which no tutorial is"},
        {"cycle",
         setupOf({Tutorial("a", "", {Stage("Go")}), Tutorial("b", "c", {Stage("Go")}),
                  Tutorial("c", "b", {Stage("Go")})}),
         {"a"},
         "run in a circle"},
        {"repeated",
         setupOf({Tutorial("a", "", {Stage("Go")}), Tutorial("a", "", {Stage("Go")})}),
         {"a"},
         "repeated id"},
        {"no stages",
         setupOf({Tutorial("a", "", {Stage("Go")}), Tutorial("b", "a", {})}),
         {"a"},
         "no stages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        const TutorialSetup valid = ValidatedTutorialSetup(c.setup, "test");
        std::vector<std::string> kept;
        for (const TutorialData& t : valid.m_xData) kept.push_back(t._id);
        EXPECT_EQ(kept, c.kept);
        EXPECT_GE(Logged(c.logged), 1);
    }
}

// An id no tutorial has: a pilot with runs behind them counts as through the tutorials, a new one
// starts at the first.
TEST_F(TutorialManagerTest, AnUnknownStoredIdGivesTheNearestSoundState) {
    for (const bool flown : {false, true}) {
        SCOPED_TRACE(flown ? "runs flown" : "new pilot");
        if (flown) SaveDataManager::IncrementGamesPlayed();
        SaveDataManager::SetLastTutorialID("from-an-older-version");
        log_.Clear();
        manager_->UseSetup(ThreeTutorials());
        EXPECT_EQ(log_.Count("Failed to find tutorial data with: from-an-older-version"), 1);
        EXPECT_EQ(TutorialManager::TutorialsCompleted(), flown);
        EXPECT_EQ(SaveDataManager::GetLastTutorialID(), flown ? "second" : "");
    }
}

// The game killed in the middle of a tutorial: the next launch starts that tutorial again from
// its first stage (progress is stored only when one completes), and no coins come twice.
TEST_F(TutorialManagerTest, KilledMidTutorialTheNextLaunchStartsItAgainWithoutSecondCoins) {
    manager_->UseSetup(ThreeTutorials());
    TutorialManager::RegisterAvailableTutorialData({"first"});
    Frames(1);
    TutorialManager::HandleTutorialEvent("Go");
    Frames(2);  // the requested save is written
    const int bank = SaveDataManager::GetCoins();
    Restart();
    ASSERT_TRUE(Boot());
    manager_ = TutorialManager::Get();
    manager_->UseSetup(ThreeTutorials());
    EXPECT_FALSE(TutorialManager::TutorialsCompleted());
    TutorialManager::RegisterAvailableTutorialData({"first"});
    EXPECT_EQ(Active(), "first");
    EXPECT_EQ(manager_->ActiveStageIndex(), 0);
    EXPECT_EQ(SaveDataManager::GetCoins(), bank);
}

}  // namespace
}  // namespace brisal
