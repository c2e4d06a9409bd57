// The boost from boost gates and the ship's invulnerability, which three sources (a continue, a
// boost, a shield gate) hold and release each on its own.

#include <vector>

#include "ShipFixture.h"
#include "TestNames.h"
#include "ship/PlayerBoost.h"

namespace brisal::testing {
namespace {

class BoostTest : public ShipTest {
protected:
    // Builds the ship by hand, with its tag, position, outer trigger and boost component in place
    // before Player is added, and returns it once it is flying.
    Player* MakeBoostableShip() {
        Object* o = engine().CreateObject("Ship");
        o->SetTag("Player");
        o->transform().SetPosition(Vec3(0, 1, 5));
        engine().CreateObject("OuterTrigger", &o->transform())->AddComponent<PlayerOuterTrigger>();
        boost = o->AddComponent<PlayerBoost>();
        Player* p = o->AddComponent<Player>();
        // The cast drops any part of a step, so a few extra steps make sure the ready pause is
        // over.
        Steps(static_cast<int>(Player::kReadyPauseSeconds / kStep) + 3);
        return p;
    }
    // Runs until the given time since the last Since(), not for that long; a time already passed
    // runs nothing. The small tolerance keeps float rounding from adding a step too many.
    void RunTo(float seconds) {
        while (static_cast<float>(FixedSteps() - mark_) * kStep < seconds - 1e-4f) Steps(1);
    }
    // Call this after the ship is made, since making it uses up fixed steps of its own.
    void Since() { mark_ = FixedSteps(); }

    PlayerBoost* boost = nullptr;
    long long mark_ = 0;
};

// What must hold at one moment. The speed is an average over the 0.1 s before it, so a change of
// speed must not fall inside that stretch.
struct BoostSample {
    float at;
    float speed;  // camera and ship, units per second
    bool boosting;
    bool indestructible;
};

// Gates and samples must both be in rising order, because the clock only runs forward.
struct BoostCase {
    const char* name;
    std::vector<float> gates;  // seconds at which the ship flies through a boost gate (8 for 2 s)
    std::vector<BoostSample> samples;
};

void PrintTo(const BoostCase& c, std::ostream* os) {
    *os << c.name << ": " << c.gates.size() << " gate(s) on level speed 2";
}

class BoostTimeline : public BoostTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(BoostTimeline, SpeedAndProtection) {
    const BoostCase& c = GetParam();
    camera->moveSpeed = 2;
    Player* ship = MakeBoostableShip();
    Since();
    size_t next = 0;
    for (const BoostSample& s : c.samples) {
        // Flies through each gate due by this sample before measuring. In SecondGateDuringBoost
        // the first sample, at 2.9 s, triggers the gates at 0 and at 1 s.
        while (next < c.gates.size() && c.gates[next] <= s.at) {
            RunTo(c.gates[next++]);
            // Adds 8 to the level speed of 2 for 2 s, which gives the 10 in the tables.
            boost->TriggerBoost(8, 2);
        }
        RunTo(s.at - 0.1f);
        // Camera and ship are measured separately: if only one of them sped up, the ship would
        // drift out of its place in the picture.
        const float cam0 = camera->transform().position().z, ship0 = ship->transform().position().z;
        RunTo(s.at);
        EXPECT_NEAR((camera->transform().position().z - cam0) / 0.1f, s.speed, 1e-3f)
            << "at " << s.at << " s";
        EXPECT_NEAR((ship->transform().position().z - ship0) / 0.1f, s.speed, 1e-3f) << "at " << s.at << " s";
        EXPECT_EQ(PlayerBoost::BoostActive, s.boosting) << "at " << s.at << " s";
        EXPECT_EQ(ship->isIndestructable, s.indestructible) << "at " << s.at << " s";
    }
}

// Protection outlasts each boost by 1.5 s. In the last case the first gate protects until 3.5 s
// and the second, at 3 s, boosts until 5 s and protects until 6.5 s. The sample at 3.6 s lies just
// after the first gate's end would have struck.
INSTANTIATE_TEST_SUITE_P(
    Gates, BoostTimeline,
    ::testing::Values(
        // 10 units per second for 2 s, protected for 3.5 s in all.
        BoostCase{"OneGate",
                  {0},
                  {{1.9f, 10, true, true},
                   {2.2f, 2, false, true},
                   {3.4f, 2, false, true},
                   {3.6f, 2, false, false}}},
        // A second gate during the boost starts it again from there.
        BoostCase{"SecondGateDuringBoost",
                  {0, 1},
                  {{2.9f, 10, true, true},
                   {3.2f, 2, false, true},
                   {4.4f, 2, false, true},
                   {4.6f, 2, false, false}}},
        // A gate in the first boost's after-protection: its pending end must not cut the new one.
        BoostCase{"GateDuringProtection",
                  {0, 3},
                  {{2.5f, 2, false, true},
                   {3.6f, 10, true, true},
                   {4.9f, 10, true, true},
                   {5.2f, 2, false, true},
                   {6.4f, 2, false, true},
                   {6.6f, 2, false, false}}}),
    test_names::ByName{});

using Source = Player::Invulnerability;

// One source takes or releases its hold, and indestructible is the state of the whole ship
// afterwards.
struct HoldStep {
    Source source;
    bool held;
    bool indestructible;  // expected after the step
};

struct HoldCase {
    const char* name;
    std::vector<HoldStep> steps;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class InvulnerabilitySources : public BoostTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(InvulnerabilitySources, IndestructibleWhileAnyHolds) {
    Player* ship = MakeFlyingShip();
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const HoldStep& s = GetParam().steps[i];
        ship->SetInvulnerable(s.source, s.held);
        // Checked after every step, so a ship that loses its protection too early fails at the
        // step that caused it.
        EXPECT_EQ(ship->isIndestructable, s.indestructible) << "step " << i;
    }
}

// Holds are kept per source and not as a plain count. In the last case Boost releases a hold it
// never took, and the ship must stay protected by Manual; a counter would already be back at zero.
INSTANTIATE_TEST_SUITE_P(Overlaps, InvulnerabilitySources,
                         ::testing::Values(HoldCase{"ShieldGateLeftDuringBoost",
                                                    {{Source::Boost, true, true},
                                                     {Source::ShieldGate, true, true},
                                                     {Source::ShieldGate, false, true},
                                                     {Source::Boost, false, false}}},
                                           HoldCase{"ContinueEndsInsideShieldGate",
                                                    {{Source::Continue, true, true},
                                                     {Source::ShieldGate, true, true},
                                                     {Source::Continue, false, true},
                                                     {Source::ShieldGate, false, false}}},
                                           HoldCase{"ReleasingTwiceIsHarmless",
                                                    {{Source::Manual, true, true},
                                                     {Source::Boost, false, true},
                                                     {Source::Manual, false, false},
                                                     {Source::Manual, false, false}}}),
                         test_names::ByName{});

// The real timers: the continue's 2 s run out during a boost, which still protects the ship.
TEST_F(BoostTest, ContinueProtectionEndingDoesNotCutABoost) {
    Player* ship = MakeBoostableShip();
    // Dying and continuing is what starts the real protection of the continue, and the clock is
    // marked right after it.
    ship->OnDeath("Test");
    ship->OnContinue();
    Since();
    RunTo(1.f);
    // Triggered at 1 s, so the boost runs until 3 s and its protection until 4.5 s, well past the
    // continue's end at 2 s.
    boost->TriggerBoost(8, 2);
    RunTo(2.5f);  // the continue's protection is over; the boost's holds until 4.5 s
    EXPECT_TRUE(ship->isIndestructable);
    // The flag alone does not tell who holds it, so this shows that the continue has let go and
    // the boost alone protects.
    EXPECT_FALSE(ship->HoldsInvulnerability(Source::Continue));
    const float shield = ship->shield;
    // Checks the effect as well as the flag: a hit must leave the shield as it was.
    ship->OnDamage(10, "EnemyBullet");
    EXPECT_FLOAT_EQ(ship->shield, shield);
    RunTo(4.6f);
    EXPECT_FALSE(ship->isIndestructable);
}

}  // namespace
}  // namespace brisal::testing
