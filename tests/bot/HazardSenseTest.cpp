// What the autopilot's hazard survey makes of a lane: a lit zapper beam and an orb's lightning
// close it, a lane beyond a lit beam costs the crossing, and far lanes and idle racks cost nothing.

#include <gtest/gtest.h>

#include "../hazards/HazardsFixture.h"
#include "bot/HazardSense.h"
#include "hazards/Mine.h"
#include "hazards/Orb.h"
#include "hazards/ZapperPair.h"
#include "hazards/ZapperPairs.h"
#include "hazards/Zappers.h"

namespace brisal {
namespace {

class HazardSenseTest : public testing::HazardsTest {
protected:
    // A rack of three pairs at x = -4, 0, 4 level with the ship at z 10, engaged, pair 0 lit.
    void EngagedRackWithPairZeroLit() {
        Object* root = engine().CreateObject("Zapper");
        Object* rackObject = engine().CreateObject("Rack", &root->transform());
        rackObject->transform().SetPosition(Vec3(0, 1, 10));
        ZapperPairs* rack = rackObject->AddComponent<ZapperPairs>();
        for (int i = 0; i < 3; ++i) {
            Object* p = engine().CreateObject("Pair", &rackObject->transform());
            p->transform().SetLocalPosition(Vec3(-4.f + 4.f * i, 0, 0));
            p->AddComponent<ZapperPair>();
        }
        Zappers* z = root->AddComponent<Zappers>();
        Steps(1);
        z->isActive = true;
        z->pairs = Ref<ZapperPairs>(rack);
        rack->startShooting();
        Seconds(0.6f);
        ASSERT_TRUE(rack->pairs[0]->IsShooting());
    }
    const Vec3 ship{2, 1, 10};
};

TEST_F(HazardSenseTest, LitBeamClosesItsLaneAndTheLanesBeyondIt) {
    EngagedRackWithPairZeroLit();
    const HazardSense sense = HazardSense::Survey(ship, 16);
    EXPECT_GT(sense.LanePenalty(-4), 30) << "the lit lane";
    EXPECT_GT(sense.LanePenalty(-7), 30) << "beyond the lit beam, seen from the ship at x 2";
    EXPECT_FLOAT_EQ(sense.LanePenalty(2), 0);
    EXPECT_FLOAT_EQ(sense.LanePenalty(6), 0);
}

TEST_F(HazardSenseTest, AnIdleRackAndHazardsBehindCostNothing) {
    Object* root = engine().CreateObject("Zapper");
    engine().CreateObject("Rack", &root->transform())->AddComponent<ZapperPairs>();
    root->AddComponent<Zappers>();
    MakeHazard<Mine>("MineBehind", Vec3(2, 1, 4));
    MakeHazard<Orb>("OrbBehind", Vec3(2, 3.5f, 2));
    Steps(1);
    EXPECT_TRUE(HazardSense::Survey(ship, 16).Empty());
}

TEST_F(HazardSenseTest, OrbAheadCostsMostUnderItAndFadesWithDistance) {
    MakeHazard<Orb>("Orb", Vec3(0, 3.5f, 20));
    Steps(1);
    const HazardSense sense = HazardSense::Survey(ship, 16);
    EXPECT_GT(sense.LanePenalty(0), sense.LanePenalty(3));
    EXPECT_GT(sense.LanePenalty(3), sense.LanePenalty(5));
    EXPECT_FLOAT_EQ(sense.LanePenalty(8), 0);
}

TEST_F(HazardSenseTest, ARetakenSurveyReplacesTheLastOne) {
    // The autopilot keeps one survey and takes it again each frame: what it saw last frame must
    // neither add up nor linger once the hazard is gone.
    Orb* orb = MakeHazard<Orb>("Orb", Vec3(0, 3.5f, 20));
    Steps(1);
    HazardSense sense;
    sense.Retake(ship, 16);
    const float once = sense.LanePenalty(0);
    sense.Retake(ship, 16);
    EXPECT_FLOAT_EQ(sense.LanePenalty(0), once);
    orb->isDead = true;
    sense.Retake(ship, 16);
    EXPECT_TRUE(sense.Empty());
}

}  // namespace
}  // namespace brisal
