#include <vector>

#include "ShipFixture.h"
#include "TestNames.h"

namespace brisal::testing {
namespace {

float SignedRoll(const Player& p) {
    float a = p.transform().localEulerAngles().z;
    return a > 180 ? a - 360 : a;
}

struct TiltCase {
    const char* name;
    std::vector<float> sidewaysSteps;  // x of the queued per-step displacements
    float startRoll;
    float expectedTarget;
    float expectedRoll;  // after one UpdateTilt at a 0.02 s step (6 degrees at most)
};

void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name << ": sideways steps " << test_names::Show(c.sidewaysSteps) << ", start roll "
        << c.startRoll << "; expect target " << c.expectedTarget << ", roll " << c.expectedRoll;
}

class PlayerTiltTable : public ShipTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(PlayerTiltTable, RollsTowardsTheTargetWithoutOvershoot) {
    const TiltCase& c = GetParam();
    Player* p = MakeShip();
    p->velocityArray.clear();
    for (float x : c.sidewaysSteps) p->velocityArray.push_back(Vec3(x, 0, 0));
    p->transform().SetLocalEulerAngles(Vec3(0, 0, c.startRoll));

    p->UpdateTilt();

    EXPECT_NEAR(p->target, c.expectedTarget, 1e-3f);
    EXPECT_NEAR(SignedRoll(*p), c.expectedRoll, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Tilt, PlayerTiltTable,
                         ::testing::Values(TiltCase{"EmptyQueueStaysLevel", {}, 0, 0, 0},
                                           TiltCase{"DeadZoneLeavesLevel", {0.005f}, 0, 0, 0},
                                           TiltCase{"DeadZoneLeftSide", {-0.009f}, 0, 0, 0},
                                           TiltCase{"EdgeOfDeadZoneTilts", {0.01f}, 0, -2.5f, -2.5f},
                                           TiltCase{"ClampedRight", {0.2f}, 0, -45, -6},
                                           TiltCase{"ClampedLeft", {-0.2f}, 0, 45, 6},
                                           TiltCase{"LandsExactlyOnTarget", {0.2f}, -43, -45, -45},
                                           TiltCase{"MeanOfTheQueue", {0.1f, 0.f}, 0, -12.5f, -6},
                                           TiltCase{"LevelsOutWhenStraight", {}, 30, 0, 24},
                                           TiltCase{"ReadsRollAbove180AsNegative", {}, 350, 0, -4}),
                         test_names::ByName{});

// Each physics step rolls by the displacements of the steps before it, then queues its own: a
// sideways jump between two steps first shows in the roll one step later, and it leaves the
// seven-step window after seven more.
TEST_F(ShipTest, TiltReadsTheQueueBeforeTheStepsOwnDisplacementJoinsIt) {
    camera->moveSpeed = 0;  // no forward flight: only the jump moves the ship
    Player* p = MakeFlyingShip();
    Steps(7);
    ASSERT_EQ(p->velocityArray.size(), 7u);
    ASSERT_NEAR(SignedRoll(*p), 0, 1e-4f);

    p->transform().SetPosition(p->transform().position() + Vec3(0.7f, 0, 0));
    std::vector<float> targets, rolls;
    for (int i = 0; i < 9; ++i) {
        Steps(1);
        targets.push_back(p->target);
        rolls.push_back(SignedRoll(*p));
    }
    // 0.7 over seven steps is 0.1 a step: -25 degrees, reached at 6 degrees a step.
    const std::vector<float> expectedTargets = {0, -25, -25, -25, -25, -25, -25, -25, 0};
    const std::vector<float> expectedRolls = {0, -6, -12, -18, -24, -25, -25, -25, -19};
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i + 1);
        EXPECT_NEAR(targets[i], expectedTargets[i], 1e-3f);
        EXPECT_NEAR(rolls[i], expectedRolls[i], 1e-2f);
    }
    EXPECT_EQ(p->velocityArray.size(), 7u);
}

TEST_F(ShipTest, VelocityQueueKeepsTheLastSevenSteps) {
    Player* p = MakeFlyingShip();
    Steps(10);
    EXPECT_EQ(p->velocityArray.size(), 7u);
}

}  // namespace
}  // namespace brisal::testing
