#include <optional>
#include <vector>

#include "ShipFixture.h"
#include "TestNames.h"

namespace brisal::testing {
namespace {

struct RespawnCase {
    const char* name;
    std::vector<Vec3> points;
    // Runs parallel to points by index, so a list that is not empty needs one entry for each
    // point.
    std::vector<bool> active;  // empty: all active
    bool ignorePointsAhead;
    Vec3 expected;
};

void PrintTo(const RespawnCase& c, std::ostream* os) {
    *os << c.name << ": points " << test_names::Show(c.points) << ", active " << test_names::Show(c.active)
        << ", ignore points ahead " << test_names::Show(c.ignorePointsAhead) << "; expect "
        << test_names::Show(c.expected);
}

class RespawnTable : public ShipTest, public ::testing::WithParamInterface<RespawnCase> {};

// The ship stands at (0, 1, 5).
TEST_P(RespawnTable, PicksTheNearestCandidate) {
    const RespawnCase& c = GetParam();
    // No frame runs after this, so set-up has not yet moved the ship and the search starts from z
    // = 5.
    Player* p = MakeShip(Vec3(0, 1, 5));
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        Object* point = engine().CreateObject("Respawn");
        point->SetTag("RespawnPoint");
        point->transform().SetPosition(c.points[i]);
        if (!c.active.empty() && !c.active[i]) point->SetActive(false);
    }
    const Vec3 got = p->getNextRespawnPoint(c.ignorePointsAhead);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Respawn, RespawnTable,
    ::testing::Values(
        RespawnCase{"NoPointsFallsBackBehindTheShip", {}, {}, false, Vec3(0, 1, 4)},
        RespawnCase{"FirstSetupTakesNearestAhead", {Vec3(2, 0, 7), Vec3(-4, 0, 2)}, {}, false, Vec3(2, 0, 7)},
        RespawnCase{"ContinueSkipsPointsAhead", {Vec3(2, 0, 7), Vec3(-4, 0, 2)}, {}, true, Vec3(-4, 0, 2)},
        RespawnCase{
            "PointLevelWithTheShipIsNotAhead", {Vec3(3, 1, 5), Vec3(0, 1, 1)}, {}, true, Vec3(3, 1, 5)},
        RespawnCase{"TieKeepsTheEarlierPoint", {Vec3(1, 1, 5), Vec3(-1, 1, 5)}, {}, false, Vec3(1, 1, 5)},
        RespawnCase{"InactivePointsAreNoCandidates",
                    {Vec3(0, 1, 6), Vec3(0, 1, 1)},
                    {false, true},
                    false,
                    Vec3(0, 1, 1)},
        RespawnCase{"OnlyPointsAheadOnContinueFallsBack", {Vec3(0, 1, 9)}, {}, true, Vec3(0, 1, 4)}),
    test_names::ByName{});

// A continue that finds no point in view (the ship flew on into a chunk without one and the
// point it passed went out of view) takes the last point it passed in flight, not a spot one unit
// behind where it died, which would face what it just hit.
TEST_F(ShipTest, AContinueWithNoPointInViewTakesTheLastOnePassed) {
    Object* point = engine().CreateObject("Respawn");
    point->SetTag("RespawnPoint");
    point->transform().SetPosition(Vec3(2, 1, 6));
    camera->moveSpeed = 10;
    Player* p = MakeFlyingShip(Vec3(0, 1, 5));
    Steps(50);  // a second of flight past the point
    ASSERT_GT(p->transform().position().z, 10.f);
    point->SetActive(false);  // its chunk left the view
    p->OnDeath("Test");
    EXPECT_EQ(p->getNextRespawnPoint(true), Vec3(2, 1, 6));
    // Without one passed in flight it stays the old fallback.
    Player* fresh = MakeShip(Vec3(0, 1, 30));
    EXPECT_EQ(fresh->getNextRespawnPoint(true), Vec3(0, 1, 29));
}

TEST_F(ShipTest, SetupMovesTheShipToTheRespawnPointKeepingItsHeight) {
    Object* point = engine().CreateObject("Respawn");
    point->SetTag("RespawnPoint");
    point->transform().SetPosition(Vec3(3, 7, 12));
    camera->moveSpeed = 0;  // the first frame flies before the ready pause begins at its end
    Player* p = MakeShip(Vec3(0, 1, 10));
    Steps(1);
    // x and z come from the point and y from the ship. The start offset is taken after the move,
    // so the distance begins at 0 and not at 2.
    EXPECT_EQ(p->transform().position(), Vec3(3, 1, 12));
    EXPECT_FLOAT_EQ(p->PlayerTravelDistance(), 0);
}

TEST_F(ShipTest, DistanceBeforeTheFirstSetupIsAnErrorAndTheRawZ) {
    Object* ship = engine().CreateObject("Ship");
    // Inactive before Player is added, so set-up does not run and no start offset exists when the
    // distance is asked for.
    ship->SetActive(false);
    ship->transform().SetPosition(Vec3(0, 1, 7));
    engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
    Player* p = ship->AddComponent<Player>();
    EXPECT_FLOAT_EQ(p->PlayerTravelDistance(), 7);
    EXPECT_TRUE(log_.Contains("Failed to set Player starting position offset before querying distance!"));
}

TEST_F(ShipTest, DistanceGrowsWithFlightAndNeverGoesBelowZero) {
    Player* p = MakeFlyingShip();
    Steps(50);
    EXPECT_GT(p->PlayerTravelDistance(), 1.5f);
    // 100 units back puts the ship far behind its start; the negative difference is clamped to 0.
    p->transform().SetPosition(p->transform().position() - Vec3(0, 0, 100));
    EXPECT_FLOAT_EQ(p->PlayerTravelDistance(), 0);
}

// The score is the distance from where the ship was first set up: a continue respawns the ship
// without starting the count again.
TEST_F(ShipTest, AContinueKeepsMeasuringFromTheFirstSetup) {
    Player* p = MakeFlyingShip(Vec3(0, 1, 5));  // no respawn points: first set up at z = 4
    Steps(50);
    // The ship must have passed z = 5.5, or the new point would lie ahead and the continue would
    // skip it.
    ASSERT_GT(p->transform().position().z, 5.5f);
    Object* point = engine().CreateObject("Respawn");
    point->SetTag("RespawnPoint");
    point->transform().SetPosition(Vec3(0, 1, 5.5f));

    p->Setup(false);
    EXPECT_FLOAT_EQ(p->transform().position().z, 5.5f);
    // 5.5 - 4 = 1.5. Taking a new start offset at the continue would give 0 here.
    EXPECT_NEAR(p->PlayerTravelDistance(), 1.5f, 1e-4f);
    EXPECT_NEAR(p->DistanceAtSpawn, 1.5f, 1e-4f);
}

TEST_F(ShipTest, MissingOuterTriggerIsAnErrorButTheShipFlies) {
    Object* ship = engine().CreateObject("Ship");
    ship->SetTag("Player");
    Player* p = ship->AddComponent<Player>();
    EXPECT_TRUE(log_.Contains("Failed to find outer trigger on ship!"));
    // 100 steps are 2 s, enough to outlast the ready pause and then fly.
    Steps(100);
    EXPECT_GT(p->PlayerTravelDistance(), 0);
}

TEST_F(ShipTest, CountersOfALifeResetAtSetupAndRunCountersKeepGrowing) {
    Player* p = MakeFlyingShip();
    p->OnLaunchedBomb();
    p->OnLaunchedBomb();
    EXPECT_EQ(p->NumBombsUsed, 2);
    p->Setup(false);
    EXPECT_EQ(p->NumBombsUsed, 0);
    EXPECT_EQ(p->NumBombsUsedSinceGameStart, 2);
    EXPECT_EQ(Player::UserPlayer(), p);
}

}  // namespace
}  // namespace brisal::testing
