// A player's sessions: the first boot makes a record, the player earns coins on the main menu and
// quits, and the second launch over the same data directory finds the record as it was left; an
// erase leaves nothing of the old progress, in the store or in memory.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "goals/AchievementsManager.h"
#include "level/LevelGenerator.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"

namespace brisal {
namespace {

class SaveGameScenarioTest : public testing::GameTest {
protected:
    std::optional<nlohmann::json> StoredRecord() {
        return Records().Read(SaveDataManager::kRecordKey, StoreTarget::Preferences);
    }
};

TEST_F(SaveGameScenarioTest, CoinsEarnedBeforeQuittingAreThereAtTheNextLaunch) {
    ASSERT_TRUE(Boot());
    ASSERT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(log_.Count("SaveDataManager::ResetToDefaults"), 1);
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    const std::string ship = SaveDataManager::GetActiveShipID();
    ASSERT_FALSE(ship.empty());

    SaveDataManager::AddCoins(250, "Debug");
    Frames(1);
    const std::optional<nlohmann::json> left = StoredRecord();
    ASSERT_TRUE(left);
    EXPECT_EQ((*left)["m_iCoins"], 250);

    Restart();
    EXPECT_FALSE(SaveDataManager::Initialised());
    log_.Clear();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(log_.Count("SaveDataManager::Load"), 1);
    EXPECT_EQ(log_.Count("SaveDataManager::ResetToDefaults"), 0);
    EXPECT_EQ(SaveDataManager::GetCoins(), 250);
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), ship);
    EXPECT_EQ(StoredRecord(), left);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// Erasing all saved data forgets what the services hold in memory as well: the rank, the levels
// bought, the statistics, the achievement counters and the legacy ship records do not come back
// with the next write, nor at the next launch.
TEST_F(SaveGameScenarioTest, ErasingAllSavedDataForgetsTheProgressHeldInMemory) {
    ASSERT_TRUE(Boot());
    PlayerData& player = *PlayerData::Get();
    ShipData& legacy = *ShipData::instance();
    const PersistentData legacyDefault = legacy.data;
    player.data.currentRank = 2;
    player.data.totalStars = 5;
    player.purchaseLevel("generator_2");
    PlayerStats::instance()->data.totalDistance.Add(900);
    AchievementsManager::instance()->data.rankUp.Add(1);
    legacy.data.maxShield = 99;
    legacy.mods.bombMod = PersistentData::BOMB_TYPE::RADIAL;
    legacy.serializeMods();
    SaveDataManager::AddCoins(500, "Debug");
    SaveDataManager::SetLastPlayedLevelID("generator_2");
    Frames(1);

    SaveDataManager::EraseAllSavedData();
    EXPECT_EQ(player.data.currentRank, 0);
    EXPECT_EQ(player.data.totalStars, 0);
    EXPECT_FALSE(player.isLevelPurchased("generator_2"));
    EXPECT_EQ(PlayerStats::instance()->data.totalDistance.Value(), 0);
    EXPECT_EQ(AchievementsManager::instance()->data.rankUp.Value(), 0);
    EXPECT_EQ(legacy.data.maxShield, legacyDefault.maxShield);
    EXPECT_EQ(legacy.mods.bombMod, PersistentData::BOMB_TYPE::SINGLE);
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);

    // The next write of each record holds the fresh record and what was done since.
    player.purchaseLevel("generator_1");
    legacy.serializeMods();
    const std::optional<nlohmann::json> playerRecord =
        Records().Read(PlayerData::filename(), StoreTarget::Preferences);
    ASSERT_TRUE(playerRecord);
    EXPECT_EQ((*playerRecord)["currentRank"], 0);
    EXPECT_EQ((*playerRecord)["purchasedLevels"], nlohmann::json::array({"generator_1"}));

    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(PlayerData::Get()->data.currentRank, 0);
    EXPECT_EQ(PlayerData::Get()->data.purchasedLevels, std::vector<std::string>{"generator_1"});
    EXPECT_EQ(ShipData::instance()->mods.bombMod, PersistentData::BOMB_TYPE::SINGLE);
    EXPECT_EQ(ShipData::instance()->data.maxShield, legacyDefault.maxShield);
    EXPECT_EQ(SaveDataManager::GetCoins(), 0);
    EXPECT_EQ(StartGame::QuickLaunchLevelID(), "generator_0");
}

// The tutorials once seen completed count as completed for the rest of the session, but not after
// an erase: a player starting over who reaches the first tutorial has not finished them.
TEST_F(SaveGameScenarioTest, AnEraseForgetsThatTheTutorialsWereCompleted) {
    ASSERT_TRUE(Boot());
    TutorialManager::SkipAllTutorials();
    ASSERT_TRUE(TutorialManager::TutorialsCompleted());
    SaveDataManager::EraseAllSavedData();
    EXPECT_FALSE(TutorialManager::TutorialsCompleted());
    skipTutorial_ = false;
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_FALSE(TutorialManager::TutorialsCompleted());
}

// After an erase on the main menu, quick start flies the first level, not the one pre-loaded from
// the erased save.
TEST_F(SaveGameScenarioTest, QuickStartAfterAnEraseFliesTheFirstLevel) {
    ASSERT_TRUE(Boot());
    SaveDataManager::SetLastPlayedLevelID("generator_2");
    StartGame::PreemptiveLoadGamePrerequisites();
    ASSERT_EQ(StartGame::QuickLaunchLevelID(), "generator_2");
    SaveDataManager::EraseAllSavedData();
    StartGame::QuickLaunchLevel({}, "MainMenu");
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "Main" && Player::UserPlayer(); }));
    EXPECT_EQ(engine().FindObjectOfType<LevelGenerator>()->object().name(), "LevelGenerator_Woods");
}

}  // namespace
}  // namespace brisal
