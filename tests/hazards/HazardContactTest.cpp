// Mines, silo missiles and zapper beams hurt the ship by their own damage alone: the ship's
// contact handling treats none of them as a wall (no push-back, no wall damage, no head-on death).

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "HazardsFixture.h"
#include "hazards/Mine.h"
#include "hazards/SiloMissile.h"
#include "hazards/ZapperPair.h"
#include "platform/physics/SphereCollider.h"

namespace brisal {
namespace {

using testing::HazardsTest;

class MineTest : public HazardsTest {};

TEST_F(MineTest, DamagesOncePerContactAndIgnoresAnythingElse) {
    Player* p = MakeBodyShip();
    Mine* mine = MakeHazard<Mine>("Mine");
    mine->explosionTemplate = TemplateRef("Test/Blast");
    Object* rock = engine().CreateObject("Rock");
    mine->OnContact(ContactWith(*rock, Vec3(0, 1, 9), Vec3(0, 0, 1)));
    EXPECT_FALSE(mine->HasExploded());
    EXPECT_FLOAT_EQ(p->shield, 50);

    // The ship's body can report two contacts in one step; the mine hurts once.
    mine->OnContact(ContactWith(p->object(), Vec3(0, 1, 9), Vec3(0, 0, 1)));
    mine->OnContact(ContactWith(p->object(), Vec3(0, 1, 9), Vec3(0, 0, 1)));
    EXPECT_FLOAT_EQ(p->shield, 40);
    EXPECT_TRUE(mine->HasExploded());
    Steps(1);
    EXPECT_EQ(engine().Find("Mine"), nullptr);
    EXPECT_NE(engine().Find("Blast"), nullptr);
}

// The whole path through the physics world: a mine straight ahead of the ship, touching its nose.
TEST_F(MineTest, HeadOnMineInThePhysicsWorldCostsItsDamageOnly) {
    Player* p = MakeBodyShip();
    Mine* mine = MakeHazard<Mine>("Mine", p->transform().position() + Vec3(0, 0, 1.2f));
    mine->object().AddComponent<SphereCollider>()->SetRadius(0.5f);
    Steps(3);
    EXPECT_FLOAT_EQ(p->shield, 40);
    EXPECT_FALSE(p->isDead);
    EXPECT_FLOAT_EQ(glm::length(p->lastPushAcceleration), 0);
}

struct ContactCase {
    const char* name;
    float damage;                                           // what the hazard's own contact takes
    std::function<Component*(HazardsTest&, Object&)> make;  // the hazard component on `at`
};

class HazardContactTable : public HazardsTest, public ::testing::WithParamInterface<ContactCase> {};

// Head on (both dot products far above the threshold): geometry would kill the ship outright.
TEST_P(HazardContactTable, HeadOnContactDealsOnlyTheHazardsOwnDamage) {
    const ContactCase& c = GetParam();
    Player* p = MakeBodyShip();
    const Vec3 ahead = p->transform().position() + Vec3(0, 0, 0.9f);
    Object* hazardObject = engine().CreateObject(c.name);
    // Out of the physics world's reach: the contacts of this test are the two reported below.
    hazardObject->transform().SetPosition(ahead + Vec3(0, 0, 6));
    Component* hazard = c.make(*this, *hazardObject);
    Steps(1);
    p->HandleBodyContact(*hazardObject, ContactWith(*hazardObject, ahead, Vec3(0, 0, -1)));
    hazard->OnContact(ContactWith(p->object(), ahead, Vec3(0, 0, 1)));
    EXPECT_FLOAT_EQ(p->shield, 50 - c.damage);
    EXPECT_FALSE(p->isDead);
    EXPECT_FLOAT_EQ(glm::length(p->lastPushAcceleration), 0);
    EXPECT_FALSE(p->Stunned());
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, HazardContactTable,
    ::testing::Values(
        ContactCase{"Mine", 10, [](HazardsTest&, Object& o) -> Component* { return o.AddComponent<Mine>(); }},
        ContactCase{"SiloMissile", 30,
                    [](HazardsTest&, Object& o) -> Component* { return o.AddComponent<SiloMissile>(); }},
        ContactCase{"ZapperBeam", 5,
                    [](HazardsTest&, Object& o) -> Component* {
                        o.AddComponent<BoxCollider>()->SetSize(Vec3(1, 0.8f, 6));
                        ZapperPair* pair = o.AddComponent<ZapperPair>();
                        pair->enableShoot();
                        return pair;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisal
