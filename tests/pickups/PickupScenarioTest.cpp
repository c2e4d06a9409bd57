// A minute and a half of the second level flown by the autopilot on the booted game: it collects
// coins and power-ups on its way, upgrades change its guns and run out again, and nothing in the
// log is an error.

#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "level/AutopilotRun.h"
#include "pickups/PlayerPickup.h"
#include "weapons/Guns.h"

namespace brisal::testing {
namespace {

class PickupScenarioTest : public GameTest {};

TEST_F(PickupScenarioTest, TheAutopilotCollectsCoinsAndPickupsOnTheSecondLevel) {
    ASSERT_TRUE(Boot());
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_1"));
    run.ship()->setIndestructable(true);  // this run is about collecting: a crash must not end it
    int mostCarried = 0;
    bool upgraded = false;
    while (run.FlownSeconds() < 90) {
        Frames(1);
        Player* ship = run.ship();
        ASSERT_NE(ship, nullptr);
        mostCarried = std::max(mostCarried, ship->GetCarriedCoins());
        if (const PlayerPickup* rules = ship->GetPlayerPickup();
            rules && rules->TemporaryPickup(Pickup::Weapon))
            upgraded = true;
    }
    const PlayerPickup* rules = run.ship()->GetPlayerPickup();
    ASSERT_NE(rules, nullptr);
    EXPECT_GT(mostCarried, 20);
    EXPECT_GT(rules->PickupsCollected(), 3);
    EXPECT_TRUE(upgraded) << "no weapon upgrade was collected";
    EXPECT_TRUE(rules->MagnetRunning());
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace brisal::testing
