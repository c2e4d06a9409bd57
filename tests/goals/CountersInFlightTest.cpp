// The lifetime counters raised by the real events of a flown run: the autopilot flies the first
// level on the booted game, kept alive, and each counter is held against the game's own tally of
// the same thing. No challenge is tracked, so none stands still.

#include <gtest/gtest.h>

#include <cmath>

#include "GoalsFixture.h"
#include "animals/Animal.h"
#include "enemies/Enemy.h"
#include "goals/AchievementsManager.h"
#include "level/AutopilotRun.h"

namespace brisal::testing {
namespace {

using CountersInFlightTest = GoalsTest;

TEST_F(CountersInFlightTest, EachCounterFollowsTheEventThatRaisesIt) {
    UseList({});
    const PlayerStatsData before = stats().data;
    const int freedBefore = Animal::FreedCount(), destroyedBefore = Enemy::DestroyedCount();
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_0"));
    run.ship()->setIndestructable(true);
    int carried = 0;
    while (run.FlownSeconds() < 40) {
        Frames(1);
        carried = std::max(carried, run.ship()->GetCarriedCoins());
    }
    const PlayerStatsData& d = stats().data;
    const AchievementsData& a = AchievementsManager::instance()->data;
    const int flown = static_cast<int>(run.ship()->PlayerTravelDistance());
    struct Row {
        const char* event;
        int counter, expected;
    };
    const Row rows[] = {
        {"a run entered", d.totalPlays.Value() - before.totalPlays.Value(), 1},
        {"coins picked up (none spent in flight)", d.totalCoins.Value(), carried},
        {"animals freed", d.totalRescuedAnimals.Value(), Animal::FreedCount() - freedBefore},
        {"freed animals by kind are within all freed",
         d.totalRescuedBears.Value() + d.totalRescuedCamels.Value() + d.totalRescuedCows.Value() +
                 d.totalRescuedDogs.Value() + d.totalRescuedElephants.Value() <=
             d.totalRescuedAnimals.Value(),
         1},
        {"turrets by weapon add up to turrets",
         d.destroyedTurretsGuns.Value() + d.destroyedTurretsBombs.Value() +
             d.destroyedTurretsMissiles.Value(),
         d.destroyedTurrets.Value()},
        {"turrets and UFOs are among the enemies destroyed",
         d.destroyedTurrets.Value() + d.destroyedUFOs.Value() <= Enemy::DestroyedCount() - destroyedBefore,
         1},
        {"the achievements count the same turrets", a.destroyedTurrets.Value(), d.destroyedTurrets.Value()},
        {"the achievements count the same UFOs", a.destroyedUFOs.Value(), d.destroyedUFOs.Value()},
        {"the achievements count the same trees", a.dodgedTrees.Value(), d.dodgedTrees.Value()},
        {"the achievements count the same gates", a.destroyedGates.Value(), d.destroyedGates.Value()},
    };
    for (const Row& r : rows) EXPECT_EQ(r.counter, r.expected) << r.event;
    // The counter adds each step's forward flight; the distance shown is measured from where the
    // ship was placed, a step or two into the run.
    EXPECT_NEAR(d.totalDistance.Value(), flown, 3);
    EXPECT_GT(d.totalDistance.Value(), 100);
    EXPECT_GT(d.destroyedTurrets.Value() + d.destroyedUFOs.Value() + d.dodgedTrees.Value(), 0)
        << "a run with events";
}

}  // namespace
}  // namespace brisal::testing
