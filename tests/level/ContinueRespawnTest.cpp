// Continues on the booted game with the real content, the autopilot flying and paying for each
// continue through the post-game panel: every continue brings the ship back on a lane that is free
// of scenery for three seconds of flight, the autopilot steers the new life with a finger the new
// recogniser follows, and no life ends where the one before it ended.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AutopilotRun.h"
#include "GameFixture.h"
#include "bot/AutoplaySession.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "ship/PlayerMovePanRecognizer.h"

namespace brisal::testing {
namespace {

constexpr float kShipHalfWidth = 0.75f, kShipHalfLength = 0.9f;

struct Death {
    Vec3 at;
    std::string cause;
};

class ContinueRespawnTest : public GameTest {
protected:
    ContinueRespawnTest() { seed_ = 5; }

    // The first scenery within `distance` ahead of the ship's body, by five rays across its width
    // at its height (triggers, pickups and hazards' trigger volumes aside); empty when none.
    static std::string SceneryAhead(const Vec3& ship, float distance) {
        const unsigned mask =
            Layers::kAll & ~Layers::Mask("Player", "Pickup", "UI", "IgnoreRaycast", "Trigger");
        for (float dx :
             {-kShipHalfWidth, -0.5f * kShipHalfWidth, 0.f, 0.5f * kShipHalfWidth, kShipHalfWidth}) {
            RaycastHit hit;
            const Vec3 from(ship.x + dx, ship.y, ship.z - kShipHalfLength);
            if (Physics().Raycast(from, Vec3(0, 0, 1), hit, distance + 2 * kShipHalfLength, mask,
                                  TriggerQuery::Ignore))
                return hit.collider ? hit.collider->object().name() : std::string("something");
        }
        return {};
    }
};

TEST_F(ContinueRespawnTest, EachContinueStartsOnAFreeLaneAndEndsSomewhereElse) {
    ASSERT_TRUE(Boot());
    SaveDataManager::AddCoins(100000, "Test");
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_3"));  // the fastest level
    engine().GetSystem<AutoplaySession>()->SetTakeContinue(true);
    const float need = 3.f * run.generator()->levelSpeed;

    // Lives end where the bot crashes or, to try many places, a few seconds into the life, wherever
    // the ship happens to be (as a missile it never saw would end it).
    constexpr int kLives = 10;
    std::vector<Death> deaths;
    int respawns = 0, steeredLives = 0;
    bool wasDead = false, steered = false;
    double lifeStart = run.FlownSeconds();
    for (int frame = 0; frame < 60 * 60 * 8 && static_cast<int>(deaths.size()) < kLives; ++frame) {
        Frames(1);
        Player* ship = run.ship();
        ASSERT_NE(ship, nullptr) << "the run ended after " << deaths.size() << " deaths";
        if (ship->isDead && !wasDead) {
            deaths.push_back({ship->transform().position(), ship->DeathCause});
            steeredLives += steered ? 1 : 0;
        }
        if (!ship->isDead && wasDead) {
            // Back: the ship stands on its respawn point in the ready pause.
            ++respawns;
            lifeStart = run.FlownSeconds();
            steered = false;
            const Vec3 at = ship->transform().position();
            const std::string blocker = SceneryAhead(at, need);
            EXPECT_TRUE(blocker.empty()) << "continue " << respawns << " at (" << at.x << ", " << at.z
                                         << ") faces " << blocker << " within " << need << " units";
        }
        wasDead = ship->isDead;
        if (ship->isDead) continue;
        if (const PlayerMovePanRecognizer* r = ship->recognizer())
            for (const auto& touch : r->trackingTouchData()) steered = steered || touch._recognisedPanTouch;
        if (run.FlownSeconds() - lifeStart > 4.5 + 1.7 * static_cast<double>(deaths.size() % 4))
            ship->OnDeath("TestCrash");
    }
    ASSERT_EQ(static_cast<int>(deaths.size()), kLives);
    EXPECT_GE(respawns, kLives - 1);
    EXPECT_EQ(steeredLives, kLives) << "a life the autopilot's finger did not steer";
    for (size_t i = 1; i < deaths.size(); ++i) {
        SCOPED_TRACE(i);
        const bool samePlace = std::fabs(deaths[i].at.z - deaths[i - 1].at.z) < 3.f &&
                               std::fabs(deaths[i].at.x - deaths[i - 1].at.x) < 1.5f;
        EXPECT_FALSE(samePlace && deaths[i].cause == deaths[i - 1].cause)
            << "died twice in a row on " << deaths[i].cause << " at z " << deaths[i].at.z;
    }
}

}  // namespace
}  // namespace brisal::testing
