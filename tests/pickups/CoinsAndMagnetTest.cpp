// Carried coins with and without the multiplier, collection through the hull trigger, and the
// magnet: its reach of 15 units, its pull of 100 units/s² for one step, ten times a second.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PickupFixture.h"
#include "shared/GameObjectManager.h"

namespace brisal::testing {
namespace {

using P = Pickup;

// The tests that watch the magnet or the hull at work build the ship, run out the ready pause and
// only then place pickups, since the positions are measured from the ship. Where charges are
// needed they are given before the ship is built.
class CoinsAndMagnetTest : public PickupTest {
protected:
    // A still coin (or other pickup) with a body that nothing slows.
    Rigidbody* MakePickup(const Vec3& at, P::PICKUPS kind, float radius = 0.3f) {
        Object* o = engine().CreateObject("Loose");
        o->SetTag("Pickup");
        o->SetLayer(Layers::NameToLayer("Pickup"));
        o->transform().SetPosition(at);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(true);
        sphere->SetMeetsTriggers(true);  // as the pickup templates do, to meet the hull
        auto* body = o->AddComponent<Rigidbody>();
        // Gravity would give the pickup a speed of its own, and the tests take a speed under 1e-4
        // as the sign that nothing pulled it.
        body->SetUseGravity(false);
        o->AddComponent<Pickup>()->pickupType = kind;
        return body;
    }
    // The extra 0.1 s is about five steps of 0.02 s, a margin against the rounding in Seconds.
    void PastTheReadyPause() { Seconds(Player::kReadyPauseSeconds + 0.1); }
};

// Three coins are carried as 3 without charges and as 6 with them. The event is expected three
// times in both cases, because it follows the coins collected and not their worth.
TEST_F(CoinsAndMagnetTest, CoinsAreWorthOneOrTwoWithTheMultiplier) {
    struct Case {
        std::string name;
        bool charges;
        int coins;
        int carried;
    };
    for (const Case& c :
         std::vector<Case>{{"without multiplier", false, 3, 3}, {"with multiplier", true, 3, 6}}) {
        SCOPED_TRACE(c.name);
        // The old engine is torn down here, so ship and rules must not be used again until
        // MakeShip has set them.
        Fresh();
        if (c.charges) GiveCharges();
        MakeShip();
        log_.Clear();
        for (int i = 0; i < c.coins; ++i) rules->HandlePickup(P::Coin, "Ring");
        EXPECT_EQ(ship->GetCarriedCoins(), c.carried);
        EXPECT_EQ(log_.Count("Event: OnCollectedCoins"), c.coins);
    }
}

// Adding -4 to 5 leaves 5 and not 1, as a negative amount is ignored. Removing 7 from 5 stops at
// 0, and 6 doubled gives 12.
TEST_F(CoinsAndMagnetTest, CarriedCoinsNeverGoBelowZeroAndDouble) {
    MakeShip();
    ship->AddCarriedCoins(5, "test");
    ship->AddCarriedCoins(-4, "test");
    EXPECT_EQ(ship->GetCarriedCoins(), 5);
    ship->RemoveCarriedCoins(7);
    EXPECT_EQ(ship->GetCarriedCoins(), 0);
    ship->AddCarriedCoins(6, "test");
    ship->DoubleCarriedCoins();
    EXPECT_EQ(ship->GetCarriedCoins(), 12);
}

// The real coin and power-up templates, taken from the pool into the hull: applied, their effect
// shown, and back in the pool.
TEST_F(CoinsAndMagnetTest, TheHullCollectsPickupsWithTheirEffect) {
    GameObjectManager::Initialise();
    MakeShip();
    PastTheReadyPause();
    const Vec3 at = ship->transform().position();
    Object* coin = GameObjectManager::Spawn(TemplateRef("Levels/Props/Coin"), at, Quat(1, 0, 0, 0));
    Object* laser = GameObjectManager::Spawn(TemplateRef("Pickups/Laser_LVL1"), at, Quat(1, 0, 0, 0));
    ASSERT_TRUE(coin && laser);
    // Read after both spawns, so whatever they add to the count is already in it.
    const int pooledBefore = GameObjectManager::PooledCount();
    Steps(2);
    EXPECT_EQ(ship->GetCarriedCoins(), 1);
    EXPECT_EQ(guns().gunsType, 1);
    EXPECT_TRUE(GameObjectManager::IsInPool(coin));
    EXPECT_TRUE(GameObjectManager::IsInPool(laser));
    EXPECT_EQ(rules->PickupsCollected(), 1);
    // The coin's sparkle and the upgrade's burst, each with its sound.
    EXPECT_EQ(GameObjectManager::PooledCount(), pooledBefore + 2);
    EXPECT_NE(FindObject("CoinCollect"), nullptr);
    EXPECT_NE(FindObject("PickupCollect"), nullptr);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(CoinsAndMagnetTest, TheMagnetReachesCoinsWithinFifteenUnits) {
    struct Case {
        std::string name;
        Vec3 offset;
        P::PICKUPS kind;
        bool pulled;
    };
    // The coin to the side lies 10 across and 10 ahead, about 14.1 units away. The gem is well
    // within reach, so only its kind can keep it still.
    const std::vector<Case> cases{
        {"coin ahead within reach", {0, 0, 14.5f}, P::Coin, true},
        {"coin to the side within reach", {-10, 0, 10}, P::Coin, true},
        {"coin just out of reach", {0, 0, 15.5f}, P::Coin, false},
        {"a gem is not pulled", {0, 0, 5}, P::Gem, false},
    };
    GiveCharges();
    MakeShip();
    PastTheReadyPause();
    EXPECT_TRUE(rules->MagnetRunning());
    const Vec3 here = ship->transform().position();
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(MakePickup(here + c.offset, c.kind));
    Steps(1);
    // The direct call guarantees one pull whatever the phase of the magnet's own timer, which may
    // add another during the steps around it.
    rules->PullCoins();
    Steps(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vec3 v = bodies[i]->velocity();
        if (!cases[i].pulled) {
            EXPECT_LT(glm::length(v), 1e-4f);
            continue;
        }
        // At least the one pull made here, each worth 100 x 0.02 units/s, towards the ship.
        EXPECT_GE(glm::length(v), 2.f - 1e-3f);
        // The speed must be a whole number of pulls of 2 units/s. The added 1e-3 keeps a speed of
        // 1.9999 from leaving a remainder near 2 instead of near 0.
        EXPECT_NEAR(std::fmod(glm::length(v) + 1e-3f, 2.f), 0, 1e-2f);
        EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(-cases[i].offset)), 1, 1e-3f);
    }
}

TEST_F(CoinsAndMagnetTest, TheMagnetPullsTenTimesASecond) {
    GiveCharges();
    MakeShip();
    PastTheReadyPause();
    // Ten pulls move the coin about 11 units in the second, so from 14.5 it is still short of the
    // hull when the count ends.
    Rigidbody* coin = MakePickup(ship->transform().position() + Vec3(0, 0, 14.5f), P::Coin);
    int pulls = 0;
    float speed = 0;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        const float now = glm::length(coin->velocity());
        // A pull adds 2 units/s, so a rise of more than half that within one step counts as one
        // pull.
        if (now > speed + 1.f) ++pulls;
        speed = now;
    }
    // Fifty steps make one second, and an eleventh pull fits in when the first falls right at its
    // start.
    EXPECT_GE(pulls, 10);
    EXPECT_LE(pulls, 11);
}

TEST_F(CoinsAndMagnetTest, NoMagnetWithoutACharge) {
    MakeShip();
    PastTheReadyPause();
    EXPECT_FALSE(rules->MagnetRunning());
    Rigidbody* coin = MakePickup(ship->transform().position() + Vec3(0, 0, 5), P::Coin);
    // Long enough for about five pulls, had the magnet been running.
    Seconds(0.5);
    EXPECT_LT(glm::length(coin->velocity()), 1e-4f);
}

// No step runs between the calls and the checks, so the magnet has to stop and start within
// OnDeath and OnContinue themselves.
TEST_F(CoinsAndMagnetTest, DeathStopsTheMagnetAndAContinueStartsItAgain) {
    GiveCharges();
    MakeShip();
    ship->OnDeath("test");
    EXPECT_FALSE(rules->MagnetRunning());
    ship->OnContinue();
    EXPECT_TRUE(rules->MagnetRunning());
}

}  // namespace
}  // namespace brisal::testing
