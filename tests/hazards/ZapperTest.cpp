// Zappers: which pairs each pattern lights on racks of none to six pairs, the beams' timing, the
// swoop, the 18 units of travel, the exit to the left, and a dismissal that cancels the beams
// still waiting to start.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "HazardsFixture.h"
#include "hazards/ZapperPair.h"
#include "hazards/ZapperPairs.h"
#include "hazards/Zappers.h"
#include "hazards/ZappersBeamScript.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

namespace brisal {
namespace {

using testing::HazardsTest;
using P = ZapperPairs::SHOOTING_PATTERN;

struct PatternCase {
    const char* name;
    P pattern;
    int pairs;
    const char* steps;  // the lit pairs of the first steps, as "0,1 1,2 ..."
};

std::string Sweep(P pattern, int n, int steps) {
    std::vector<std::string> out;
    for (int i = 0; i < steps; ++i)
        out.push_back(fmt::format("{}", fmt::join(ZapperPairs::StepPairs(pattern, n, i), ",")));
    return fmt::format("{}", fmt::join(out, " "));
}

class ZapperPatternTable : public ::testing::TestWithParam<PatternCase> {};

// Every step stays inside the rack: a partner past its end is left out, an empty rack lights none.
TEST_P(ZapperPatternTable, StepsLightOnlyPairsOfTheRack) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(Sweep(c.pattern, c.pairs, 6), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Racks, ZapperPatternTable,
                         ::testing::Values(PatternCase{"SingleNone", P::Single, 0, "     "},
                                           PatternCase{"SingleOne", P::Single, 1, "0 0 0 0 0 0"},
                                           PatternCase{"SingleThree", P::Single, 3, "0 1 2 0 1 2"},
                                           PatternCase{"SingleFive", P::Single, 5, "0 1 2 3 4 0"},
                                           PatternCase{"SingleSix", P::Single, 6, "0 1 2 3 4 5"},
                                           PatternCase{"DoubleNone", P::Double, 0, "     "},
                                           PatternCase{"DoubleOne", P::Double, 1, "0 0 0 0 0 0"},
                                           PatternCase{"DoubleTwo", P::Double, 2, "0,1 0,1 0,1 0,1 0,1 0,1"},
                                           PatternCase{"DoubleFour", P::Double, 4, "0,1 1,2 2,3 0,1 1,2 2,3"},
                                           PatternCase{"DoubleFive", P::Double, 5, "0,1 1,2 2,3 3,4 0,1 1,2"},
                                           PatternCase{"DoubleSix", P::Double, 6, "0,1 1,2 2,3 3,4 4,5 0,1"},
                                           PatternCase{"PairNone", P::Pair, 0, "     "},
                                           PatternCase{"PairOne", P::Pair, 1, "0 0 0 0 0 0"},
                                           PatternCase{"PairTwo", P::Pair, 2, "0 0 0 0 0 0"},
                                           PatternCase{"PairThree", P::Pair, 3, "0,2 0,2 0,2 0,2 0,2 0,2"},
                                           PatternCase{"PairFour", P::Pair, 4, "0,2 1,3 0,2 1,3 0,2 1,3"},
                                           PatternCase{"PairFive", P::Pair, 5, "0,2 1,3 2,4 0,2 1,3 2,4"},
                                           PatternCase{"PairSix", P::Pair, 6, "0,2 1,3 2,4 3,5 0,2 1,3"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ZapperTest : public HazardsTest {
protected:
    // A zapper with its zone on the root and a rack of n pairs, each with its beam and emitters.
    Zappers* MakeZapper(int n, P pattern, Vec3 at = Vec3(0, 0, 20)) {
        Object* root = engine().CreateObject("Zapper");
        root->transform().SetPosition(at);
        Object* rackObject = engine().CreateObject("Rack", &root->transform());
        rackObject->transform().SetLocalPosition(Vec3(17, 2, 12));
        rack = Ref<ZapperPairs>(rackObject->AddComponent<ZapperPairs>());
        rack->pattern = pattern;
        for (int i = 0; i < n; ++i) {
            Object* pairObject = engine().CreateObject("Pair" + std::to_string(i), &rackObject->transform());
            pairObject->transform().SetLocalPosition(Vec3(-8.f + 4.f * i, 0, 0));
            pairObject->AddComponent<BoxCollider>()->SetSize(Vec3(1, 0.8f, 6));
            Object* emitter = engine().CreateObject("Emitter", &pairObject->transform());
            emitter->AddComponent<SphereCollider>()->SetRadius(0.3f);
            Object* beamObject = engine().CreateObject("Beam", &pairObject->transform());
            ZappersBeamScript* beam = beamObject->AddComponent<ZappersBeamScript>();
            beam->beamLineRendererTemplate = {TemplateRef("Test/BeamLine")};
            beam->beamStartTemplate = {TemplateRef("Test/BeamFlare")};
            beam->beamEndTemplate = {TemplateRef("Test/BeamFlare")};
            pairObject->AddComponent<ZapperPair>();
        }
        return root->AddComponent<Zappers>();
    }
    // The pairs shining now; none once the zapper has removed itself.
    std::vector<int> Lit() const {
        std::vector<int> lit;
        if (!rack) return lit;
        for (size_t i = 0; i < rack->pairs.size(); ++i)
            if (rack->pairs[i]->IsShooting()) lit.push_back(static_cast<int>(i));
        return lit;
    }
    Collider* ShipCollider(Player& p) { return p.object().AddComponent<BoxCollider>(); }

    Ref<ZapperPairs> rack;
};

TEST_F(ZapperTest, EachStepWaitsHalfASecondThenShinesForOneAndAHalf) {
    MakeZapper(3, P::Single);
    Steps(1);
    rack->startShooting();
    Seconds(0.46f);
    EXPECT_TRUE(Lit().empty());
    Seconds(0.1f);
    EXPECT_EQ(Lit(), std::vector<int>{0});
    EXPECT_TRUE(rack->pairs[0]->laserCollider->enabled());
    EXPECT_FALSE(rack->pairs[1]->laserCollider->enabled());
    Seconds(1.38f);
    EXPECT_EQ(Lit(), std::vector<int>{0});
    Seconds(0.1f);
    EXPECT_TRUE(Lit().empty());
    Seconds(0.5f);
    EXPECT_EQ(Lit(), std::vector<int>{1});
    rack->stopShooting();
    EXPECT_TRUE(Lit().empty());
    Seconds(3);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(ZapperTest, SwoopsAheadOfTheShipFliesEighteenUnitsAndSlidesOffLeft) {
    Player* p = MakeFlyingShip(Vec3(0, 2, 5));
    camera->moveSpeed = 20;
    Zappers* z = MakeZapper(5, P::Single, Vec3(0, 0, 20));
    Steps(1);
    for (SphereCollider* s : z->object().GetComponentsInChildren<SphereCollider>(true))
        EXPECT_FALSE(s->enabled());
    const Vec3 shipAt = p->transform().position();
    z->OnTriggerEnter(*ShipCollider(*p));
    EXPECT_TRUE(log_.Contains("on enter scene"));
    EXPECT_TRUE(z->isActive);
    // The swoop: half a second to the middle of the track at the ship's height, 0.4 x 20 ahead.
    Seconds(0.5f);
    const Vec3 landed = rack->transform().position();
    EXPECT_NEAR(glm::distance(landed, Vec3(0, shipAt.y, shipAt.z + 8)), 0, 0.45f);
    Seconds(0.1f);
    for (SphereCollider* s : z->object().GetComponentsInChildren<SphereCollider>(true))
        EXPECT_TRUE(s->enabled());
    EXPECT_TRUE(z->isActive);
    // 18 units at 20 a second: dismissed 0.9 s after the ship entered, the swoop counted in.
    int steps = 30;  // 0.6 s so far
    while (z->isActive && steps < 100) {
        Steps(1);
        ++steps;
    }
    EXPECT_NEAR(steps * kStep, 0.9f, 0.021f);
    EXPECT_NEAR(z->deltaZ, 18, 0.41f);
    EXPECT_EQ(stats->data.dodgedZappers.Value(), 1);
    for (SphereCollider* s : z->object().GetComponentsInChildren<SphereCollider>(true))
        EXPECT_FALSE(s->enabled());
    // The exit: two seconds to 30 units left of where it was dismissed, then the zapper, which
    // left its chunk for the "Bullets" object when the ship came, removes itself.
    EXPECT_EQ(z->transform().parent(), &bulletsHolder->transform());
    const Vec3 dismissedAt = rack->transform().position();
    Seconds(1.96f);
    EXPECT_TRUE(Lit().empty());
    EXPECT_NEAR(glm::distance(rack->transform().position(), dismissedAt + Vec3(-30, 0, 0)), 0, 0.01f);
    Seconds(0.1f);
    EXPECT_EQ(engine().Find("Zapper"), nullptr);
}

// At 40 units a second the rack is dismissed before its beams were due: they never come on, the
// rack does not come back to life, and the dodge counts once.
TEST_F(ZapperTest, DismissalCancelsTheBeamsStillWaitingToStart) {
    Player* p = MakeFlyingShip(Vec3(0, 2, 5));
    camera->moveSpeed = 40;
    Zappers* z = MakeZapper(5, P::Double);
    Steps(1);
    z->OnTriggerEnter(*ShipCollider(*p));
    bool everLit = false;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        everLit = everLit || !Lit().empty();
    }
    EXPECT_FALSE(z->isActive);
    EXPECT_FALSE(everLit);
    EXPECT_FALSE(rack->IsShooting());
    EXPECT_EQ(stats->data.dodgedZappers.Value(), 1);
}

TEST_F(ZapperTest, AShipDestroyedWhileTheRackFliesCountsNoDodgeEvenAfterAContinue) {
    Player* p = MakeFlyingShip(Vec3(0, 2, 5));
    camera->moveSpeed = 20;
    Zappers* z = MakeZapper(3, P::Pair);
    Steps(1);
    z->OnTriggerEnter(*ShipCollider(*p));
    Seconds(0.3f);
    p->OnDeath("Zapper");
    Steps(1);
    p->OnContinue();
    Seconds(1.2f);
    EXPECT_FALSE(z->isActive);
    EXPECT_TRUE(z->PlayerDiedForZapper());
    EXPECT_EQ(stats->data.dodgedZappers.Value(), 0);
}

TEST_F(ZapperTest, OnlyTheShipStartsTheAmbushAndOnlyOnce) {
    Player* p = MakeFlyingShip(Vec3(0, 2, 5));
    Zappers* z = MakeZapper(3, P::Single);
    Steps(1);
    Object* rock = engine().CreateObject("Rock");
    z->OnTriggerEnter(*rock->AddComponent<BoxCollider>());
    EXPECT_FALSE(z->isActive);
    Collider* body = ShipCollider(*p);
    z->OnTriggerEnter(*body);
    z->OnTriggerEnter(*body);
    EXPECT_EQ(log_.Count("on enter scene"), 1);
}

TEST_F(ZapperTest, ABeamShotTwiceLeavesOneBeamTheSecond) {
    Object* holder = engine().CreateObject("Holder");
    ZappersBeamScript* beam = holder->AddComponent<ZappersBeamScript>();
    beam->beamLineRendererTemplate = {TemplateRef("Test/BeamLine")};
    beam->beamStartTemplate = {TemplateRef("Test/BeamFlare")};
    beam->beamEndTemplate = {TemplateRef("Test/BeamFlare")};
    beam->ShootBeamInDir(Vec3(0, 0, -3), Vec3(0, 0, 3), holder->transform());
    beam->ShootBeamInDir(Vec3(0, -0.5f, 0), Vec3(0, -3, 0), holder->transform());
    int live = 0;
    for (const Transform* t : holder->transform().children())
        if (!GameObjectManager::IsInPool(&t->object())) ++live;
    EXPECT_EQ(live, 3);
    ASSERT_NE(beam->beamEnd.Get(), nullptr);
    EXPECT_NEAR(glm::distance(beam->beamEnd->transform().localPosition(), Vec3(0, -3, 0)), 0, 1e-5f);
    ASSERT_NE(beam->line.Get(), nullptr);
    EXPECT_NEAR(beam->line->material()->Tiling().x, 2.5f / 3.f, 1e-4f);
    beam->DestroyBeam();
    EXPECT_FALSE(beam->HasBeam());
}

}  // namespace
}  // namespace brisal
