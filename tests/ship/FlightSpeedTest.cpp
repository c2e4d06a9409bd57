/*
 * Checks how fast ship and camera fly forward and what holds them: the ready pause, a stun, death.
 * The fixture supplies the camera; each test makes a ship, runs fixed steps and compares z before
 * and after. The camera moves by itself instead of being tied to the ship, so a stun can stop one
 * and not the other. Pause callbacks are registered through Player's static functions and belong
 * to a component, whose destruction ends them.
 */
#include "ShipFixture.h"
#include "TestNames.h"

namespace brisal::testing {
namespace {

// Has no behaviour of its own; it gives a pause callback an owning component.
struct PauseListener : Component {};

struct SpeedCase {
    const char* name;
    float moveSpeed;
    float boost;
    float slowMotion;  // player factor; 1 = none
    // (moveSpeed + boost) times the factor squared, while the ship's rate takes the factor once:
    // (3 + 8) * 0.4 = 4.4 for the ship, and 4.4 * 0.4 = 1.76 for the camera.
    float cameraPerSecond;
    float shipPerSecond;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name << ": speed " << c.moveSpeed << " + boost " << c.boost << ", slow motion " << c.slowMotion
        << "; expect camera " << c.cameraPerSecond << "/s, ship " << c.shipPerSecond << "/s";
}

class FlightSpeedTable : public ShipTest, public ::testing::WithParamInterface<SpeedCase> {};

// The camera applies the slow-motion factor twice, the ship once.
TEST_P(FlightSpeedTable, CameraAndShipAdvance) {
    const SpeedCase& c = GetParam();
    camera->moveSpeed = c.moveSpeed;
    camera->moveSpeedMod = c.boost;
    if (c.slowMotion != 1.f) MakeSlowMotion(c.slowMotion);
    Player* p = MakeFlyingShip();

    const float cam0 = camera->transform().position().z;
    const float ship0 = p->transform().position().z;
    // Distance is judged against the fixed steps that really ran, so the expected value holds even
    // if that count is not exactly 50.
    const long long steps0 = FixedSteps();
    Steps(50);
    const float seconds = static_cast<float>(FixedSteps() - steps0) * kStep;

    EXPECT_NEAR(camera->transform().position().z - cam0, c.cameraPerSecond * seconds, 1e-3f);
    EXPECT_NEAR(p->transform().position().z - ship0, c.shipPerSecond * seconds, 1e-3f);
    // getSpeed reports the ship's rate, not the camera's own: 0.8 in the SlowMotion row, where the
    // camera covers 0.32.
    EXPECT_NEAR(camera->getSpeed(), c.shipPerSecond, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FlightSpeedTable,
                         ::testing::Values(SpeedCase{"LevelSpeed", 2, 0, 1, 2, 2},
                                           SpeedCase{"Boost", 2, 4, 1, 6, 6},
                                           SpeedCase{"SlowMotion", 2, 0, 0.4f, 0.32f, 0.8f},
                                           SpeedCase{"BoostInSlowMotion", 3, 8, 0.4f, 1.76f, 4.4f}),
                         test_names::ByName{});

TEST_F(ShipTest, ReadyPauseHoldsShipAndCameraThenReleasesThem) {
    std::vector<bool> heard;
    Object* listener = engine().CreateObject("Listener");
    Component* c = listener->AddComponent<PauseListener>();
    // Registered before the ship exists, so that the ready pause's own start is heard too.
    Player::RegisterPauseCallback(*c, [&](bool paused) { heard.push_back(paused); });

    Player* p = MakeShip();
    Steps(2);
    EXPECT_TRUE(p->isPaused);
    const float cam0 = camera->transform().position().z;
    const float ship0 = p->transform().position().z;
    Steps(40);
    EXPECT_FLOAT_EQ(camera->transform().position().z, cam0);
    EXPECT_FLOAT_EQ(p->transform().position().z, ship0);

    // The pause ends somewhere within these 40 steps, which leaves one true and one false in the
    // list.
    Steps(40);
    EXPECT_FALSE(p->isPaused);
    EXPECT_GT(p->transform().position().z, ship0);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    Player::DeregisterPauseCallback(*c);
    p->pauseGame(true);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ShipTest, PauseCallbackOfADestroyedComponentIsNotCalled) {
    Player* p = MakeFlyingShip();
    int calls = 0;
    Object* listener = engine().CreateObject("Listener");
    Player::RegisterPauseCallback(*listener->AddComponent<PauseListener>(), [&](bool) { ++calls; });
    // The amounts tell the callbacks apart: 10 means only the second ran, 1 only the first, 11
    // both.
    Player::RegisterPauseCallback(*listener->GetComponent<PauseListener>(), [&](bool) { calls += 10; });
    p->pauseGame(true);
    EXPECT_EQ(calls, 10);  // a second registration replaces the first
    Destroy(listener);
    Steps(1);
    p->pauseGame(false);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(Player::PauseCallbackCount(), 0);
}

TEST_F(ShipTest, StunnedShipDoesNotAdvanceButCameraDoes) {
    Player* p = MakeFlyingShip();
    // The stun lasts ten seconds, far longer than the ten steps flown here.
    p->SetTimeNotStunned(Time::unscaledTime() + 10);
    const float ship0 = p->transform().position().z;
    const float cam0 = camera->transform().position().z;
    Steps(10);
    EXPECT_FLOAT_EQ(p->transform().position().z, ship0);
    EXPECT_GT(camera->transform().position().z, cam0);
}

TEST_F(ShipTest, DeadShipStopsTheCamera) {
    Player* p = MakeFlyingShip();
    // Only the flag is set, without OnDeath, so no pause from dying can be what stops the camera.
    p->isDead = true;
    const float cam0 = camera->transform().position().z;
    Steps(10);
    EXPECT_FLOAT_EQ(camera->transform().position().z, cam0);
}

TEST_F(ShipTest, FirstActivationMeasuresTheCameraOffsetAndSetupRestoresIt) {
    camera->transform().SetPosition(Vec3(0, 3, -2));
    camera->moveSpeed = 0;                // the first frame flies before the ready pause begins at its end
    Player* p = MakeShip(Vec3(0, 1, 5));  // no respawn points: set-up puts it 1 unit back
    Steps(1);
    // The offset is taken before set-up moves the ship: 5 - (-2) = 7. The ship then goes back to z
    // = 4 and the camera follows to 4 - 7 = -3, with its height unchanged.
    EXPECT_FLOAT_EQ(camera->zDifference, 7);
    EXPECT_FLOAT_EQ(p->transform().position().z, 4);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -3);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 3);
}

}  // namespace
}  // namespace brisal::testing
