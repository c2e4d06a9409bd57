// The second level flown by the autopilot on the booted game with heat-seeking missiles and
// bombs aboard: the bot opens the choosing state, taps a highlighted target, and both weapons
// leave at what it tapped, without an error in the log.

#include <gtest/gtest.h>

#include "../level/AutopilotRun.h"
#include "GameFixture.h"
#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "weapons/BombLauncher.h"
#include "weapons/MissileLauncher.h"

namespace brisal::testing {
namespace {

class LaunchScenarioTest : public GameTest {};

TEST_F(LaunchScenarioTest, TheAutopilotLaunchesAMissileAndABombAtHighlightedTargets) {
    ASSERT_TRUE(Boot());
    std::optional<ShipDataWrapper> active = SaveDataManager::GetActiveShipData();
    ASSERT_TRUE(active);
    active->SetActiveMissileType(static_cast<int>(PersistentData::MISSILE_TYPE::HEAT));
    for (int i = 0; i < 2; ++i) {
        active->IncrementMissileQuantity(static_cast<int>(PersistentData::MISSILE_TYPE::HEAT));
        active->IncrementBombQuantity(static_cast<int>(PersistentData::BOMB_TYPE::SINGLE));
    }
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_1"));
    run.ship()->setIndestructable(true);
    while (run.FlownSeconds() < 40) {
        Frames(1);
        ASSERT_NE(run.ship(), nullptr);
    }
    const MissileLauncher* missiles = run.ship()->m_xMissileLauncher.Get();
    const BombLauncher* bombs = run.ship()->m_xBombLauncher.Get();
    ASSERT_NE(missiles, nullptr);
    ASSERT_NE(bombs, nullptr);
    EXPECT_GE(missiles->LaunchCount(), 1);
    EXPECT_GE(bombs->LaunchCount(), 1);
    EXPECT_TRUE(log_.ContainsSubstring("Homing missiles away: "));
    EXPECT_TRUE(log_.ContainsSubstring("Bomb thrown at "));
    const std::string summary = engine().GetSystem<AutoplaySession>()->Summary(engine());
    EXPECT_NE(summary.find(", missiles "), std::string::npos) << summary;
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace brisal::testing
