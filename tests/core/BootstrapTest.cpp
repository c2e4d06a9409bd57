/*
 * Boots the game, or calls only its dependency loader, and judges the result by the log, the
 * service instances and the resource cache. The log carries much of the proof: which lines appear,
 * how often and in what order shows what was created, what was skipped and what was pre-loaded.
 * The later tests follow the saved last level through pre-loading and quick start, including a
 * level that no longer exists. Services live in static instances, so a test that changes the save
 * first has to load the dependencies, and one that needs the save read afresh has to write it and
 * restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Bootstrap.h"
#include "core/StartGame.h"
#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "goals/AchievementsManager.h"
#include "goals/ChallengesManager.h"
#include "goals/GameCenter.h"
#include "level/LevelGenerator.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Resources.h"
#include "platform/storage/StorageModule.h"
#include "services/NotificationManager.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"

namespace brisal {
namespace {

class BootstrapTest : public testing::GameTest {
protected:
    // Keeps the boot lines in the order they were logged and drops everything else, so other
    // systems may log in between without breaking the order check.
    std::vector<std::string> BootLines() const {
        std::vector<std::string> out;
        for (const LogLine& l : log_.Lines())
            if (l.text.starts_with("[Boot] ")) out.push_back(l.text);
        return out;
    }
};

TEST_F(BootstrapTest, BootCreatesEveryServiceInOrderAndReachesTheMainMenu) {
    ASSERT_TRUE(Boot());
    const std::vector<std::string> lines = BootLines();
    const std::vector<std::string> expected = {
        "[Boot] Initialising SocialNetwork...",      "[Boot] Initialising AppServices...",
        "[Boot] Initialising GameDataManager...",    "[Boot] Initialising SaveDataManager...",
        "[Boot] Initialising PlayerData...",         "[Boot] Initialising GameCenter...",
        "[Boot] Initialising GameObjectManager...",  "[Boot] Initialising QualityController...",
        "[Boot] Initialising AdvertisingManager...", "[Boot] Initialising AnimalManager...",
        "[Boot] Initialising ShipData...",           "[Boot] Initialising PlayerStats...",
        "[Boot] Initialising Achievements...",       "[Boot] Initialising Challenges...",
        "[Boot] Initialising Tutorials...",          "[Boot] Finished dependencies...",
    };
    // Must stop the test when lines are missing, since the range built next would otherwise run
    // past the end of the vector.
    ASSERT_GE(lines.size(), expected.size());
    // Only the front is compared because the pre-load runs the dependencies again and logs more
    // boot lines. The first pass gives the 16 listed here; the second repeats 13, leaving out the
    // three that are logged only on creation.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    EXPECT_TRUE(log_.Contains("Began boot sequence..."));
    EXPECT_TRUE(GameDataManager::Instanced());
    EXPECT_NE(SaveDataManager::Get(), nullptr);
    EXPECT_NE(PlayerData::Get(), nullptr);
    EXPECT_NE(GameCenter::Get(), nullptr);
    EXPECT_NE(ShipData::instance(), nullptr);
    EXPECT_NE(PlayerStats::instance(), nullptr);
    EXPECT_NE(AchievementsManager::instance(), nullptr);
    EXPECT_NE(ChallengesManager::instance(), nullptr);
    EXPECT_NE(TutorialManager::Get(), nullptr);
    EXPECT_NE(NotificationManager::Get(), nullptr);
    // The services outlive the boot scene.
    Object* deps = FindObject(Bootstrap::kDependenciesName);
    ASSERT_NE(deps, nullptr);
    EXPECT_EQ(deps->scene(), engine().scenes().KeptScene());
    EXPECT_EQ(PlayerData::Get()->object().name(), "PlayerData");
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// Boot runs the dependencies twice (the boot and the pre-load); a third call creates nothing and
// repeats only the unconditional lines.
TEST_F(BootstrapTest, LaterCallsCreateNothingAndRepeatOnlyTheUnconditionalLines) {
    ASSERT_TRUE(Boot());
    // Taken after the boot, so a service created twice by the extra call below shows up as a
    // higher count.
    const int objects = engine().ObjectCount();
    Bootstrap::LoadSingletonDependencies();
    EXPECT_EQ(engine().ObjectCount(), objects);

    struct Case {
        const char* line;
        int count;
    };
    // A count of 3 is the two passes made by Boot plus the call above. A count of 1 marks work
    // done only when the service is first created. A second SaveDataManager::Load would mean that
    // the save had been read again during the session.
    const Case cases[] = {
        {"[Boot] Initialising SocialNetwork...", 3},
        {"[Boot] Initialising AppServices...", 3},
        {"[Boot] Initialising GameDataManager...", 3},
        {"[Boot] Initialising SaveDataManager...", 1},
        {"[Boot] Initialising PlayerData...", 3},
        {"[Boot] Initialising GameCenter...", 1},
        {"[Boot] Initialising GameObjectManager...", 3},
        {"[Boot] Initialising QualityController...", 3},
        {"[Boot] Initialising AdvertisingManager...", 3},
        {"[Boot] Initialising AnimalManager...", 3},
        {"[Boot] Initialising ShipData...", 3},
        {"[Boot] Initialising PlayerStats...", 1},
        {"[Boot] Initialising Achievements...", 3},
        {"[Boot] Initialising Challenges...", 3},
        {"[Boot] Initialising Tutorials...", 3},
        {"[Boot] Finished dependencies...", 3},
        {"SaveDataManager::Load", 1},
        {"start called", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(log_.Count(c.line), c.count) << c.line;
}

TEST_F(BootstrapTest, AServicePlacedByHandIsKeptAndADuplicateRemovesItself) {
    // Placed before the loader runs, and without Boot, so the loader finds an instance already
    // there. The count of 0 below shows that it skipped creation altogether, not that it made a
    // second one and dropped it.
    Object* handPlaced = engine().CreateObject("My Save Manager");
    auto* mine = handPlaced->AddComponent<SaveDataManager>();
    Bootstrap::LoadSingletonDependencies();
    EXPECT_EQ(SaveDataManager::Get(), mine);
    EXPECT_EQ(log_.Count("[Boot] Initialising SaveDataManager..."), 0);

    Object* duplicate = engine().CreateObject("Second");
    duplicate->AddComponent<SaveDataManager>();
    // Checked without running a frame: the duplicate is marked for destruction while it is being
    // added, and the first instance stays the one in use.
    EXPECT_TRUE(duplicate->IsBeingDestroyed());
    EXPECT_EQ(SaveDataManager::Get(), mine);
}

TEST_F(BootstrapTest, AFreshInstallPreloadsTheFirstLevelAndEveryBullet) {
    ASSERT_TRUE(Boot());
    // Pre-loading has to get as far as this bullet before the log and the cache are worth
    // checking; if it never does, the test ends here.
    ASSERT_TRUE(FramesUntil([&] { return log_.Contains("Finished loading: bulletPhoton_L3"); }));
    EXPECT_EQ(StartGame::QuickLaunchLevelID(), "generator_0");
    EXPECT_TRUE(log_.Contains("Pre-emptively loading level: generator_0"));
    const char* order[] = {
        "Pre-emptively loading weapon image data", "Pre-emptively loading VFX",
        "Pre-emptively loading Pickup data",       "Pre-emptively loading level: generator_0",
        "Pre-emptively loading bullets...",        "Finished loading: bullet_L1"};
    size_t at = 0;
    // Walks the log once and moves to the next expected line only when the current one has been
    // met, so unrelated lines may come between. If the VFX line came before the weapon line, at
    // would stop at 1 and the message would name the VFX line. Testing at first keeps order[at] in
    // bounds once all six are found.
    for (const LogLine& l : log_.Lines())
        if (at < std::size(order) && l.text == order[at]) ++at;
    EXPECT_EQ(at, std::size(order)) << "stopped before: " << order[std::min(at, std::size(order) - 1)];
    EXPECT_TRUE(engine().resources().IsCached("LevelGenerators/generator_0"));
    EXPECT_TRUE(engine().resources().IsCached("GameData/WeaponImageData"));
}

// The saved last level is the one pre-loaded; one that is gone (removed or renamed since, or a
// hand-edited save) gives way to the first level with one line.
TEST_F(BootstrapTest, ASavedLastLevelIsTheOnePreloadedWhenItStillExists) {
    struct Case {
        const char* saved;
        const char* preloaded;
        // True when the log must name the saved level as missing.
        bool named;
    };
    const Case cases[] = {
        {"", "generator_0", false},
        {"generator_test", "generator_test", false},
        {"generator_2", "generator_2", false},
        {"generator_99", "generator_0", true},
        {"../Scenes/Boot", "generator_0", true},
        {"generator 2", "generator_0", true},
    };
    // Creates the save manager without a full boot, so each row can set its own last level before
    // calling the pre-load itself.
    Bootstrap::LoadSingletonDependencies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Without this, the warning of an earlier row would be counted again in the rows after it.
        log_.Clear();
        SaveDataManager::Get()->m_xSaveData._lastLevelID = c.saved;
        StartGame::PreemptiveLoadGamePrerequisites();
        EXPECT_EQ(StartGame::QuickLaunchLevelID(), c.preloaded);
        // Warnings and errors are added together, so a lost level costs exactly one line of either
        // kind and an existing one costs none.
        EXPECT_EQ(log_.CountLevel(LogLevel::Warning) + log_.CountLevel(LogLevel::Error), c.named ? 1 : 0)
            << ::testing::PrintToString(log_.Errors());
        EXPECT_EQ(log_.ContainsSubstring(std::string("no level \"") + c.saved + "\""), c.named);
    }
}

// Quick start after the saved level went away flies the first level, ship and all, and the save
// then names the level flown instead of the lost one.
TEST_F(BootstrapTest, QuickStartWithALostSavedLevelFliesTheFirstLevelAndSavesIt) {
    Bootstrap::LoadSingletonDependencies();
    SaveDataManager::Get()->m_xSaveData._lastLevelID = "generator_removed";
    // Written out before the restart so that the boot below meets the lost level in a loaded save,
    // as a player would after an update.
    SaveDataManager::Get()->Save();
    Restart();
    ASSERT_TRUE(Boot());
    StartGame::QuickLaunchLevel({}, "MainMenu");
    // Waits for the ship as well as the level, since a generator alone would not prove that the
    // run can be flown.
    ASSERT_TRUE(
        FramesUntil([&] { return engine().FindObjectOfType<LevelGenerator>() && Player::UserPlayer(); }));
    EXPECT_EQ(ActiveScene(), "Main");
    EXPECT_EQ(engine().FindObjectOfType<LevelGenerator>()->object().name(), "LevelGenerator_Woods");
    EXPECT_EQ(SaveDataManager::LastPlayedLevelID(), "generator_0");
    // The count covers the boot's pre-load and the quick start together, so the lost level is
    // reported once and not again at launch.
    EXPECT_EQ(log_.Count("The last level played: no level \"generator_removed\" (no "
                         "LevelGenerators/generator_removed.json); flying \"generator_0\" instead"),
              1);
}

}  // namespace
}  // namespace brisal
