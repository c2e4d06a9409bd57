#include <vector>

#include "ShipFixture.h"
#include "TestNames.h"
#include "ship/PlayerMovePanRecognizer.h"

namespace brisal::testing {
namespace {

// The ship's ready pause holds it and the camera still, so only steering moves it here. After
// set-up the ship stands at (0, 1, 4) and the camera at z = -1: the band is z in [1, 8].
class SteeringTest : public ShipTest {
protected:
    Player* Ship() {
        Player* p = MakeShip(Vec3(0, 1, 5));
        Steps(2);
        // The first frame flies before the ready pause starts at its end; put both back.
        camera->transform().SetPosition(Vec3(0, 0, -1));
        p->transform().SetPosition(Vec3(0, 1, 4));
        EXPECT_NEAR(PixelsPerCm(), 160.f / 2.54f, 1e-3f);  // 0.5 cm is 31.5 pixels
        return p;
    }
    // Plays finger 1 down at `from`, then one move per frame through `path`.
    void Drag(Vec2 from, const std::vector<Vec2>& path) {
        script().Press(1, from).Wait();
        for (Vec2 p : path) script().MoveTo(1, p).Wait();
        Steps(static_cast<int>(path.size()) + 2);
    }
};

struct DragCase {
    const char* name;
    Vec3 start;
    std::vector<Vec2> path;  // finger positions after touching down at (500, 500)
    Vec3 expected;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name << ": from " << test_names::Show(c.start) << ", finger path " << test_names::Show(c.path)
        << "; expect " << test_names::Show(c.expected);
}

class SteeringTable : public SteeringTest, public ::testing::WithParamInterface<DragCase> {};

// Level speed 2, no slow motion, 0.02 s step: each pixel moves the ship 2 x 0.02 / 5 = 0.008.
TEST_P(SteeringTable, MovesTheShipAlongTheCameraAxes) {
    const DragCase& c = GetParam();
    Player* p = Ship();
    p->transform().SetPosition(c.start);
    Drag(Vec2(500, 500), c.path);
    const Vec3 got = p->transform().position();
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Steering, SteeringTable,
    ::testing::Values(
        DragCase{"ShortTapMovesNothing", Vec3(0, 1, 4), {Vec2(520, 500)}, Vec3(0, 1, 4)},
        DragCase{"CrossingTheThresholdSteersByThatMove",
                 Vec3(0, 1, 4),
                 {Vec2(520, 500), Vec2(535, 500)},
                 Vec3(0.12f, 1, 4)},
        DragCase{"TenPixelsRightIsPointZeroEight",
                 Vec3(0, 1, 4),
                 {Vec2(540, 500), Vec2(550, 500)},
                 Vec3(0.32f + 0.08f, 1, 4)},
        DragCase{"UpMovesForward", Vec3(0, 1, 4), {Vec2(500, 540), Vec2(500, 550)}, Vec3(0, 1, 4.4f)},
        DragCase{"HeightNeverChanges", Vec3(0, 3, 4), {Vec2(540, 540)}, Vec3(0.32f, 3, 4.32f)},
        DragCase{"ClampedAtRightEdge", Vec3(8.9f, 1, 4), {Vec2(540, 500)}, Vec3(9, 1, 4)},
        DragCase{"ClampedAtLeftEdge", Vec3(-8.9f, 1, 4), {Vec2(460, 500)}, Vec3(-9, 1, 4)},
        DragCase{"ClampedAtFarEdgeOfBand", Vec3(0, 1, 7.9f), {Vec2(500, 540)}, Vec3(0, 1, 8)},
        DragCase{"ClampedAtNearEdgeOfBand", Vec3(0, 1, 1.1f), {Vec2(500, 460)}, Vec3(0, 1, 1)}),
    test_names::ByName{});

TEST_F(SteeringTest, SlowMotionSlowsSteering) {
    MakeSlowMotion(0.4f);
    Player* p = Ship();
    Drag(Vec2(500, 500), {Vec2(550, 500)});
    EXPECT_NEAR(p->transform().position().x, 50 * 0.008f * 0.4f, 1e-4f);
}

// The game runs at the display's frame rate, not at the physics step: frames of 1/60 s run one
// physics step or none. A move still steers once per frame by the fixed step length, and at the
// level speed without the boost, so a boost carries the ship forward but never widens its steering.
TEST_F(SteeringTest, AtTheDisplaysFrameRateAndInABoostAPixelStillSteersByTheLevelSpeed) {
    Player* p = Ship();
    camera->moveSpeedMod = 4;
    const float x0 = p->transform().position().x;
    constexpr float kFrame = 1.f / 60.f;
    script().Press(1, Vec2(500, 500)).Wait();
    engine().Step(kFrame);
    for (int i = 1; i <= 12; ++i) {
        script().MoveTo(1, Vec2(500 + 10.f * i, 500)).Wait();
        engine().Step(kFrame);
    }
    // The first 40 pixels only reach the 0.5 cm threshold (31.5 pixels) and steer by the move
    // that crosses it: each of the nine moves from the fourth on steers 10 pixels, 0.08 units.
    EXPECT_NEAR(p->transform().position().x - x0, 9 * 10 * 0.008f, 1e-4f);
}

TEST_F(SteeringTest, TheFingerThatMovedMostRecentlySteers) {
    Player* p = Ship();
    script().Press(1, Vec2(300, 500)).Press(2, Vec2(700, 500)).Wait();
    script().MoveTo(1, Vec2(340, 500)).MoveTo(2, Vec2(740, 500)).Wait();  // both past the threshold
    Steps(3);
    const float x0 = p->transform().position().x;

    // Finger 1 keeps moving; then finger 2 moves after resting longer than finger 1 has.
    script().MoveTo(1, Vec2(350, 500)).Wait().Wait().Wait();
    script().MoveTo(2, Vec2(700, 500)).Wait();
    Steps(2);
    EXPECT_NEAR(p->transform().position().x - x0, 10 * 0.008f, 1e-4f);
    Steps(3);
    EXPECT_NEAR(p->transform().position().x - x0, (10 - 40) * 0.008f, 1e-4f);
}

TEST_F(SteeringTest, CancelledFingerFreesItsSlot) {
    Player* p = Ship();
    script()
        .Press(1, Vec2(300, 500))
        .Press(2, Vec2(700, 500))
        .Wait()
        .Cancel(2)
        .Wait()
        .Press(3, Vec2(900, 500))
        .Wait();
    Steps(4);
    EXPECT_EQ(p->recognizer()->TrackedTouches().size(), 2u);
    script().MoveTo(3, Vec2(940, 500)).Wait();
    Steps(2);
    EXPECT_NEAR(p->transform().position().x, 40 * 0.008f, 1e-4f);
}

TEST_F(SteeringTest, LiftingEveryFingerEndsTheGesture) {
    Player* p = Ship();
    Drag(Vec2(500, 500), {Vec2(540, 500)});
    script().Release(1).Wait();
    Steps(2);
    EXPECT_EQ(p->recognizer()->State(), GestureRecognizerState::Possible);
    EXPECT_TRUE(p->recognizer()->trackingTouchData().empty());
}

TEST_F(SteeringTest, DisabledTouchesSteerAgainOnlyAfterTheStun) {
    Player* p = Ship();
    Drag(Vec2(500, 500), {Vec2(540, 500)});
    const float x0 = p->transform().position().x;
    p->recognizer()->DisableCurrentTouches(0.15f);
    script().MoveTo(1, Vec2(550, 500)).Wait();
    Steps(2);
    EXPECT_FLOAT_EQ(p->transform().position().x, x0);
    Steps(10);
    script().MoveTo(1, Vec2(560, 500)).Wait();
    Steps(2);
    EXPECT_NEAR(p->transform().position().x - x0, 10 * 0.008f, 1e-4f);
}

TEST_F(SteeringTest, SetupReplacesTheRecogniserAndANewTouchIsNeeded) {
    Player* p = Ship();
    script().Press(1, Vec2(500, 500)).Wait();
    Steps(2);
    const PlayerMovePanRecognizer* first = p->recognizer();
    p->Setup(false);
    EXPECT_NE(p->recognizer(), first);
    EXPECT_EQ(Input().gestures().Count(), 1u);
    const Vec3 before = p->transform().position();
    script().MoveTo(1, Vec2(560, 500)).Wait();
    Steps(2);
    EXPECT_EQ(p->transform().position(), before);
}

}  // namespace
}  // namespace brisal::testing
