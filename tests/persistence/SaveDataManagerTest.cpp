// The save manager's operations: when each one writes, coins, best distances, rescued animals,
// advert bookkeeping, the rewarded-advert boost, audio listeners and what a missing manager answers.

#include <gtest/gtest.h>

#include <functional>

#include "SaveFixture.h"
#include "goals/GameCenter.h"

namespace brisal {
namespace {

using nlohmann::json;

// Exercises the save manager's operations on a record that is already loaded, and what its static
// calls answer when no manager exists. Most checks follow one path: an operation changes the
// record in memory, then either writes at once, raises the save flag for the next frame, or does
// neither and relies on its caller to save. The fixture starts the manager on the played record
// and clears the log, so the number of saves counts from zero in each of its tests. Frames turns a
// raised flag into a write, and StoredRecord shows what reached the preference store.
class SaveDataManagerTest : public testing::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // The order matters: the manager loads when it is started and checks the ships against the
        // catalogue, so both the catalogue and the record must be in place by then.
        UseCatalogue({"A", "B"});
        StoreRecord(PlayedRecord());
        manager = StartManager();
        // Drops the lines of the load, so that later searches and counts see only what the test
        // itself causes.
        log_.Clear();
    }
    // Points at the manager of the current run. The restart test starts a second one and goes
    // through Get() instead of this pointer.
    SaveDataManager* manager = nullptr;
};

TEST_F(SaveDataManagerTest, EachOperationWritesAtOnceRequestsASaveOrLeavesItToTheCaller) {
    // Neither means that the change stays in memory until something else saves, so a caller that
    // needs it kept must request the save.
    enum When { AtOnce, Requested, Neither };
    struct Case {
        const char* name;
        std::function<void()> op;
        When when;
    };
    // The cases share one record, so their order counts. The reset leaves 0 coins, AddCoins brings
    // 5 and RemoveCoins spends those 5; SetActiveShipID picks B, which the upgrade at the end then
    // acts on.
    const Case cases[] = {
        {"ResetToDefaults", [] { SaveDataManager::Get()->ResetToDefaults(); }, AtOnce},
        {"OnGameOver", [] { SaveDataManager::OnGameOver(); }, AtOnce},
        {"OnAdShown", [] { SaveDataManager::OnAdShown("OnDeath"); }, AtOnce},
        {"OnAutoAdShown", [] { SaveDataManager::OnAutoAdShown(); }, AtOnce},
        {"AddCoins", [] { SaveDataManager::AddCoins(5, "Collected"); }, Requested},
        {"LastPlayedLevelID", [] { SaveDataManager::SetLastPlayedLevelID("generator_2"); }, Requested},
        {"OnAnimalRescued", [] { SaveDataManager::OnAnimalRescued("pig"); }, Requested},
        {"OnDidRateApp", [] { SaveDataManager::OnDidRateApp(); }, Requested},
        {"OnDidShowRateApp", [] { SaveDataManager::OnDidShowRateApp(); }, Requested},
        {"OnRateAppLater", [] { SaveDataManager::OnRateAppLater(); }, Requested},
        {"RemoveCoins", [] { SaveDataManager::RemoveCoins(5, "Ship"); }, Neither},
        {"SetInitialCoins", [] { SaveDataManager::SetInitialCoins(50); }, Neither},
        {"SetActiveShipID", [] { SaveDataManager::SetActiveShipID("B"); }, Neither},
        {"SetLastTutorialID", [] { SaveDataManager::SetLastTutorialID("tutorial_3"); }, Neither},
        {"SetMusicEnabled", [] { SaveDataManager::SetMusicEnabled(true); }, Neither},
        {"SetSFXEnabled", [] { SaveDataManager::SetSFXEnabled(false); }, Neither},
        {"SetHighscore", [] { SaveDataManager::SetHighscore("generator_0", 2000); }, Neither},
        {"IncrementGamesPlayed", [] { SaveDataManager::IncrementGamesPlayed(); }, Neither},
        {"SetVideoAdBoost", [] { SaveDataManager::SetVideoAdBoost(PickupKind::Fiveway); }, Neither},
        {"a ship upgrade", [] { SaveDataManager::GetActiveShipData()->UpgradeShield(); }, Neither},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A request left over from the case before would be written in this one and counted
        // against the wrong operation.
        ASSERT_FALSE(manager->m_bSaveRequested);
        const int before = SavesSoFar();
        c.op();
        // Before any frame has run, only an operation that writes by itself can have added a save.
        EXPECT_EQ(SavesSoFar() - before, c.when == AtOnce ? 1 : 0);
        EXPECT_EQ(manager->m_bSaveRequested, c.when == Requested);
        Frames(1);
        // After one frame a request has become one write. An operation that wrote at once still
        // stands at one, so it left no second write pending.
        EXPECT_EQ(SavesSoFar() - before, c.when == Neither ? 0 : 1);
        EXPECT_FALSE(manager->m_bSaveRequested);
    }
    // The upgrade case did upgrade the active ship ("B" by then) on its fresh entry.
    EXPECT_EQ(Record().m_xShipData.at("B").m_iShieldUpgradeLevel, 1);
}

TEST_F(SaveDataManagerTest, ManyRequestsInOneFrameWriteOnceOnTheNextFrame) {
    // Requests raise a single flag and are not counted, so these five and the three operations
    // after them end in one write.
    for (int i = 0; i < 5; ++i) SaveDataManager::RequestSave();
    SaveDataManager::AddCoins(10, "Collected");
    SaveDataManager::OnAnimalRescued("pig");
    SaveDataManager::SetLastPlayedLevelID("generator_3");
    EXPECT_EQ(SavesSoFar(), 0);
    Frames(1);
    EXPECT_EQ(SavesSoFar(), 1);
    // The write cleared the flag, so further frames add nothing.
    Frames(3);
    EXPECT_EQ(SavesSoFar(), 1);
    const json stored = *StoredRecord();
    EXPECT_EQ(stored["m_iCoins"], 650);
    EXPECT_EQ(stored["_lastLevelID"], "generator_3");
    // The played record holds cow and dog; the new animal is appended after them.
    EXPECT_EQ(stored["_animalIDsRescued"], json({"cow", "dog", "pig"}));
}

TEST_F(SaveDataManagerTest, AddingCoinsTakesOnlyAGainAndStopsAtTheLargestBalance) {
    struct Case {
        int start, add, expected;
        bool reported;
    };
    // A sum of 2147483600 + 100 would be 53 past the largest 32-bit int, so the balance stops at
    // 2147483647. That still counts as a gain, so it is reported and a save is requested. Zero and
    // negative amounts change nothing and request nothing.
    const Case cases[] = {
        {640, 0, 640, false},
        {640, -5, 640, false},
        {640, 25, 665, true},
        {2147483600, 100, 2147483647, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        // Setting the balance requests no save, so a flag raised below comes from AddCoins alone.
        SaveDataManager::SetInitialCoins(c.start);
        log_.Clear();
        SaveDataManager::AddCoins(c.add, "Collected");
        EXPECT_EQ(SaveDataManager::GetCoins(), c.expected);
        EXPECT_EQ(log_.Contains("Event: OnReceivedCoins"), c.reported);
        EXPECT_EQ(manager->m_bSaveRequested, c.reported);
        // Lets a requested save happen, so the next case starts with the flag down.
        Frames(1);
    }
}

TEST_F(SaveDataManagerTest, RemovingCoinsSucceedsOnlyWhenTheBalanceCoversTheCost) {
    struct Case {
        int balance, cost;
        bool paid;
        int after;
    };
    // A cost equal to the balance is paid and leaves 0, while 639 does not cover 640. A negative
    // cost is refused, since subtracting -10 from 640 would give the player 650. A cost of 0
    // counts as paid and is reported as spending.
    const Case cases[] = {
        {640, 0, true, 640},    {640, 640, true, 0},   {639, 640, false, 639},
        {640, -10, false, 640}, {640, 100, true, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.balance << " - " << c.cost);
        SaveDataManager::SetInitialCoins(c.balance);
        log_.Clear();
        EXPECT_EQ(SaveDataManager::RemoveCoins(c.cost, "Shield"), c.paid);
        EXPECT_EQ(SaveDataManager::GetCoins(), c.after);
        EXPECT_EQ(log_.Contains("Event: OnSpentCoins"), c.paid);
        // Even a successful payment leaves saving to the caller, who can then store the payment
        // and the purchase together.
        EXPECT_FALSE(manager->m_bSaveRequested);
    }
}

TEST_F(SaveDataManagerTest, AHighScoreIsKeptUnlessALowerOneComes) {
    // A level without a stored score reads as 0.
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_3"), 0);
    SaveDataManager::SetHighscore("generator_3", 300);
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_3"), 300);
    // The record holds 1500 for this level, so 1499 is ignored and only 1800, further down,
    // replaces it.
    SaveDataManager::SetHighscore("generator_0", 1499);
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_0"), 1500);
    SaveDataManager::SetHighscore("generator_0", 1500);
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_0"), 1500);
    SaveDataManager::SetHighscore("generator_0", 1800);
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_0"), 1800);
    // Both values are taken across the best scores of the levels, here 1800 and 300. The minimum
    // is the lowest best score, not the shortest run.
    EXPECT_EQ(SaveDataManager::GetMaxDistanceTravelled(), 1800);
    EXPECT_EQ(SaveDataManager::GetMinDistanceTravelled(), 300);
    EXPECT_FALSE(log_.ContainsSubstring("No high scores"));

    // ReportHighscores hands the scores to this component, one per level, using the level id as
    // the leaderboard name.
    engine().CreateObject("Game Center")->AddComponent<GameCenter>();
    SaveDataManager::ReportHighscores();
    EXPECT_TRUE(log_.Contains("Reporting score 1800 on leaderboard generator_0"));
    EXPECT_TRUE(log_.Contains("Reporting score 300 on leaderboard generator_3"));

    // With no scores at all, both getters answer 0 and each logs the message once, which makes the
    // two counted below.
    manager->m_xSaveData._highScores.clear();
    EXPECT_EQ(SaveDataManager::GetMaxDistanceTravelled(), 0);
    EXPECT_EQ(SaveDataManager::GetMinDistanceTravelled(), 0);
    EXPECT_EQ(log_.Count("No high scores so can't report for analytics!"), 2);
}

TEST_F(SaveDataManagerTest, AnAnimalRescuedTwiceIsHeldOnceAndReportedOnTheSecondRescue) {
    // The first rescue adds the animal, making three kinds with cow and dog, and raises no event.
    // Only a repeat raises it, while the line with the number of kinds is logged both times.
    SaveDataManager::OnAnimalRescued("pig");
    EXPECT_TRUE(log_.Contains("Animal types rescued: 3"));
    EXPECT_FALSE(log_.ContainsSubstring("Event: OnAnimalRescued"));
    SaveDataManager::OnAnimalRescued("pig");
    EXPECT_TRUE(log_.Contains("Event: OnAnimalRescued: pig"));
    EXPECT_EQ(log_.Count("Animal types rescued: 3"), 2);
    EXPECT_TRUE(SaveDataManager::GetAnimalRescued("pig"));
    EXPECT_FALSE(SaveDataManager::GetAnimalRescued("yak"));
    Frames(1);
    EXPECT_EQ((*StoredRecord())["_animalIDsRescued"], json({"cow", "dog", "pig"}));
}

TEST_F(SaveDataManagerTest, AdvertBookkeepingCountsGamesAndStampsTimes) {
    // A placement that has not been shown answers the minimum time, so it looks as if its last
    // advert was very long ago.
    EXPECT_EQ(SaveDataManager::GetLastAdTime("PromptAdForCoins"), DateTime::MinValue());
    // The clock is read on both sides of the call, so the stamp can be checked without knowing its
    // exact value.
    const std::int64_t before = DateTime::UtcNow().Seconds();
    SaveDataManager::OnAdShown("PromptAdForCoins");
    const std::int64_t after = DateTime::UtcNow().Seconds();
    const std::int64_t shown = SaveDataManager::GetLastAdTime("PromptAdForCoins").Seconds();
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, after);
    // The store holds the time as plain seconds. No frame is needed before reading it, because
    // OnAdShown writes at once.
    EXPECT_EQ((*StoredRecord())["LastTimeAdShown"]["PromptAdForCoins"], shown);

    // The played record starts at 3 games since the last automatic advert. A finished game makes
    // it 4, and showing an automatic advert sets it back to 0.
    SaveDataManager::OnGameOver();
    EXPECT_EQ(SaveDataManager::NumGamesSinceAutoAd(), 4);
    EXPECT_EQ((*StoredRecord())["NumGamesSinceAutoAd"], 4);
    SaveDataManager::OnAutoAdShown();
    EXPECT_EQ(SaveDataManager::NumGamesSinceAutoAd(), 0);
    EXPECT_GE(SaveDataManager::LastAutoAdTime().Seconds(), before);
    EXPECT_EQ((*StoredRecord())["NumGamesSinceAutoAd"], 0);
}

TEST_F(SaveDataManagerTest, RateAppBookkeeping) {
    const DateTime now = DateTime::LocalNow();
    // Choosing "later" stores a time three days ahead, so the last request can lie in the future
    // and code comparing it with the present must allow for that.
    SaveDataManager::OnRateAppLater();
    EXPECT_GE(SaveDataManager::GetLastRateAppRequest(), now.AddDays(3));
    EXPECT_LE(SaveDataManager::GetLastRateAppRequest(), DateTime::LocalNow().AddDays(3));
    // Showing the prompt replaces the future time with the present one; only OnDidRateApp marks
    // the app as rated.
    SaveDataManager::OnDidShowRateApp();
    EXPECT_LE(SaveDataManager::GetLastRateAppRequest(), DateTime::LocalNow());
    EXPECT_FALSE(SaveDataManager::GetDidRateApp());
    SaveDataManager::OnDidRateApp();
    EXPECT_TRUE(SaveDataManager::GetDidRateApp());
}

TEST_F(SaveDataManagerTest, TheAdvertBoostIsHandedOutOnce) {
    EXPECT_FALSE(SaveDataManager::HasVideoAdBoost());
    SaveDataManager::SetVideoAdBoost(PickupKind::Gun_LVL2);
    EXPECT_TRUE(SaveDataManager::HasVideoAdBoost());
    EXPECT_EQ(SaveDataManager::GetAndConsumeVideoAdBoost(), PickupKind::Gun_LVL2);
    // The first call took the boost and cleared it, so a second call gets Invalid.
    EXPECT_EQ(SaveDataManager::GetAndConsumeVideoAdBoost(), PickupKind::Invalid);
    EXPECT_FALSE(SaveDataManager::HasVideoAdBoost());
    // It lasts only while the game runs.
    SaveDataManager::SetVideoAdBoost(PickupKind::Gun_LVL2);
    manager->Save();
    // Searching the whole dumped text covers keys at every depth of the record.
    EXPECT_FALSE(StoredRecord()->dump().find("Boost") != std::string::npos);
}

TEST_F(SaveDataManagerTest, AudioListenersHearEachSwitchOnceUntilTheyLeave) {
    int music = 0, other = 0;
    const int id = SaveDataManager::RegisterAudioSettingsChangedCallback([&] { ++music; });
    SaveDataManager::RegisterAudioSettingsChangedCallback([&] { ++other; });
    SaveDataManager::SetMusicEnabled(true);
    EXPECT_TRUE(SaveDataManager::IsMusicEnabled());
    // Music and sound effects share one list of listeners, so this switch reaches the same two
    // callbacks as the one before.
    SaveDataManager::SetSFXEnabled(false);
    EXPECT_FALSE(SaveDataManager::IsSFXEnabled());
    EXPECT_EQ(music, 2);
    SaveDataManager::UnregisterAudioSettingsChangedCallback(id);
    SaveDataManager::SetSFXEnabled(true);
    EXPECT_EQ(music, 2);
    // The listener that stayed has heard all three switches; the one that left stopped at two.
    EXPECT_EQ(other, 3);
}

// The erase keeps each placement's last-shown time, so clearing the save earns no early advert.
TEST_F(SaveDataManagerTest, EraseAllSavedDataStartsAFreshRecordButKeepsAdvertTimes) {
    // A preference outside the save record shows that the erase clears other keys of the store
    // too.
    Prefs().SetInt("playsSinceFortuneWheel", 3);
    SaveDataManager::EraseAllSavedData();
    EXPECT_FALSE(Prefs().HasKey("playsSinceFortuneWheel"));
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "A");
    EXPECT_EQ(Record().m_xShipData.at("A").m_iShieldUpgradeLevel, 0);
    EXPECT_FALSE(SaveDataManager::GetAnimalRescued("cow"));
    const json stored = *StoredRecord();
    EXPECT_EQ(stored["m_iCoins"], 0);
    // Only the times per placement are carried over. The separate stamp of the last automatic
    // advert goes back to 0 with the rest of the record.
    EXPECT_EQ(stored["LastTimeAdShown"]["OnDeath"], 63900000100);
    EXPECT_EQ(stored["TimestampOfLastAutoAd"], 0);
}

// Every field survives a save and a second launch.
TEST_F(SaveDataManagerTest, EveryFieldComesBackAfterARestart) {
    SaveDataManager::SetActiveShipID("B");
    Record().m_xShipData.at("B").m_bUnlocked = true;
    Record().m_xShipData.at("B").m_iFirerateUpgradeLevel = 2;
    Record().m_xShipData.at("B")._backFireEnabled = true;
    Record().m_xShipData.at("B").m_iActiveMissileType = 1;
    SaveDataManager::SetHighscore("generator_2", 77);
    // The fields set directly above request no save, so this call's request is what makes the next
    // frame write them all.
    SaveDataManager::OnDidRateApp();
    Frames(1);
    const json before = *StoredRecord();

    Restart();
    // The catalogue has to be set up again before the manager starts, while the stored record
    // survives the restart in the preference store.
    UseCatalogue({"A", "B"});
    StartManager();
    EXPECT_EQ(SavesSoFar(), 1);  // the one before the restart
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "B");
    const ShipSaveData& b = Record().m_xShipData.at("B");
    EXPECT_TRUE(b.m_bUnlocked);
    EXPECT_EQ(b.m_iFirerateUpgradeLevel, 2);
    EXPECT_TRUE(b._backFireEnabled);
    EXPECT_EQ(b.m_iActiveMissileType, 1);
    EXPECT_TRUE(SaveDataManager::GetDidRateApp());
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_2"), 77);
    SaveDataManager::Get()->Save();
    // Comparing the whole document also covers the fields that are not checked one by one above.
    EXPECT_EQ(*StoredRecord(), before);
}

TEST(SaveDataManagerAbsentTest, WithoutAManagerEveryQuestionHasItsFallback) {
    // Only an engine and a log are created, without the fixture, so no manager exists and each
    // static call has to cope with that.
    Engine engine;
    LogCapture log;
    EXPECT_FALSE(SaveDataManager::Initialised());
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    SaveDataManager::AddCoins(10, "Debug");
    // With a manager a cost of 0 is paid; without one even that fails, so a purchase cannot go
    // through unrecorded.
    EXPECT_FALSE(SaveDataManager::RemoveCoins(0, "Ship"));
    EXPECT_TRUE(SaveDataManager::GetActiveShipID().empty());
    EXPECT_TRUE(log.Contains("s_xInstance is null! Can't get active ship!"));
    EXPECT_FALSE(SaveDataManager::GetActiveShipData());
    EXPECT_EQ(SaveDataManager::GetShipSaveData(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("i_xData is null!"));
    EXPECT_EQ(SaveDataManager::GetAndConsumeVideoAdBoost(), PickupKind::Invalid);
    EXPECT_FALSE(SaveDataManager::HasVideoAdBoost());
    // Both switches read as off here, although a reset record has them on.
    EXPECT_FALSE(SaveDataManager::IsMusicEnabled());
    EXPECT_FALSE(SaveDataManager::IsSFXEnabled());
    EXPECT_EQ(SaveDataManager::RegisterAudioSettingsChangedCallback([] {}), 0);
    EXPECT_EQ(SaveDataManager::IncrementGamesPlayed(), 0);
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_0"), 0);
    EXPECT_EQ(SaveDataManager::GetLastAdTime("OnDeath"), DateTime::MinValue());
    EXPECT_TRUE(SaveDataManager::GetLastTutorialID().empty());
    EXPECT_FALSE(SaveDataManager::GetDidRateApp());
    // These calls would lead to a write if a manager existed. Without one they must return quietly
    // and log no save.
    SaveDataManager::RequestSave();
    SaveDataManager::OnGameOver();
    SaveDataManager::OnAdShown("OnDeath");
    EXPECT_EQ(log.Count("SaveDataManager::Save"), 0);
}

}  // namespace
}  // namespace brisal
