// A player's two sessions: the first boot makes a record, the player earns coins on the main menu
// and quits, and the second launch over the same data directory finds the record as it was left.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "persistence/SaveDataManager.h"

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

}  // namespace
}  // namespace brisal
