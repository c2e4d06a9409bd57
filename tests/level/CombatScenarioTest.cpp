// The first level flown by the autopilot on the booted game until the ship is destroyed: its guns
// destroy enemies on the way, the death names its cause, and the end of the run banks the carried
// coins, stores the best distance and leaves the level (the bot walks the post-game pages).

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AutopilotRun.h"
#include "GameFixture.h"
#include "bot/Autopilot.h"
#include "core/StartGame.h"
#include "enemies/Enemy.h"
#include "goals/GameCenter.h"
#include "level/ObstacleGate.h"
#include "persistence/SaveDataManager.h"

namespace brisal::testing {
namespace {

// A corridor on which the bot lives long enough to meet two gates: with the hazards and the
// turrets it often dies sooner, which this scenario is not about.
class CombatScenarioTest : public GameTest {
protected:
    CombatScenarioTest() { seed_ = 1; }
};

TEST_F(CombatScenarioTest, TheFirstLevelIsFoughtUntilTheShipIsDestroyed) {
    ASSERT_TRUE(Boot());
    const int coinsBefore = SaveDataManager::GetCoins();
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_0"));
    // A run of guns and gates: what missiles and bombs destroy on the way changes the random
    // numbers the corridor is built from, and with them which gates it meets.
    if (Autopilot* bot = run.ship()->GetComponent<Autopilot>()) bot->useAbilities = false;

    constexpr double kCapSeconds = 600;
    int carried = 0;
    float distance = 0;
    std::string cause;
    std::set<long> gatesPassed;  // by the gate's z, so a pooled gate object counts again elsewhere
    while (run.FlownSeconds() < kCapSeconds) {
        Frames(1);
        Player* ship = run.ship();
        if (!ship) break;
        const float tail = ship->transform().position().z - 0.9f;
        for (const ObstacleGate* gate : engine().FindObjectsOfType<ObstacleGate>())
            if (!ship->isDead && tail > gate->transform().position().z + 0.5f)
                gatesPassed.insert(std::lround(gate->transform().position().z));
        if (ship->isDead) {
            carried = ship->m_iCarriedCoins;
            distance = ship->PlayerTravelDistance();
            cause = ship->DeathCause;
            break;
        }
    }
    ASSERT_FALSE(cause.empty()) << "the ship flew " << kCapSeconds << " s without dying";
    EXPECT_GT(Enemy::DestroyedByGunsCount(), 0);
    // The looping gates are no wall: the autopilot times its way through them.
    EXPECT_GE(gatesPassed.size(), 2u) << "died of " << cause << " after " << distance;
    EXPECT_TRUE(log_.ContainsSubstring("Player died: " + cause));

    // The bot lets the continue run out and presses on through the game-over pages; the first
    // finished run leaves for the fortune wheel, due after every run.
    for (int i = 0; i < 60 * 20 && ActiveScene() != "FortuneWheel"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "FortuneWheel");
    EXPECT_EQ(SaveDataManager::GetCoins(), coinsBefore + carried);
    EXPECT_EQ(SaveDataManager::GetHighscore(GameCenter::getLeaderboardIDByLevel("generator_0")),
              static_cast<std::int64_t>(distance));
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace brisal::testing
