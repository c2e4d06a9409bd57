// The boost and shield gate templates as the chunks place them, met by a ship body in the physics
// world: the boost speeds the camera up and protects the ship, the shield gate refills half the
// shield and protects the ship while it is inside.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "TestNames.h"
#include "level/BoostGate.h"
#include "level/ShieldGate.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerBoost.h"
#include "ship/PlayerOuterTrigger.h"

namespace brisal::testing {
namespace {

constexpr float kStep = 0.02f;

class PowerGateTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Object* cam = engine_->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        camera = cam->AddComponent<FollowCamera>();
    }

    // A ship body as the ship templates have it: locked, tagged and on the ship's layer.
    Player* MakeShip(Vec3 at) {
        Object* o = engine_->CreateObject("Ship");
        o->SetTag("Player");
        o->SetLayer(Layers::NameToLayer("Player"));
        o->transform().SetPosition(at);
        Rigidbody* body = o->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
        o->AddComponent<BoxCollider>()->SetSize(Vec3(1.5f, 0.5f, 1.8f));
        engine_->CreateObject("OuterTrigger", &o->transform())->AddComponent<PlayerOuterTrigger>();
        o->AddComponent<PlayerBoost>();
        Player* p = o->AddComponent<Player>();
        p->regenerationTemplate = TemplateRef("Effects/ShieldRegeneration");
        Frames(2, kStep);
        return p;
    }
    void MoveTo(Player& ship, Vec3 at) {
        ship.transform().SetPosition(at);
        Frames(2, kStep);
    }

    FollowCamera* camera = nullptr;
};

struct ShieldCase {
    const char* name;
    float shield;
    float expected;
};

void PrintTo(const ShieldCase& c, std::ostream* os) {
    *os << c.name << ": " << c.shield << " of 50 -> " << c.expected;
}

class ShieldGateRefill : public PowerGateTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ShieldGateRefill, HalfTheShieldBackAndSafeInside) {
    const ShieldCase& c = GetParam();
    Instantiate("Levels/Props/ShieldGate", Vec3(0), Quat(1, 0, 0, 0));
    Player* ship = MakeShip(Vec3(0, 2, -6));
    ship->maxShield = 50;
    ship->shield = c.shield;

    MoveTo(*ship, Vec3(0, 2, 0));
    EXPECT_FLOAT_EQ(ship->shield, c.expected);
    EXPECT_TRUE(ship->isIndestructable);
    EXPECT_TRUE(ship->InsideReducedCollisionArea());
    ship->OnDamage(100, "EnemyBullet");
    EXPECT_FALSE(ship->isDead);
    const Transform* effect = ship->transform().Find("ShieldRegeneration");
    EXPECT_NE(effect, nullptr);

    MoveTo(*ship, Vec3(0, 2, 6));
    EXPECT_FALSE(ship->isIndestructable);
    EXPECT_FALSE(ship->InsideReducedCollisionArea());
    EXPECT_FLOAT_EQ(ship->shield, c.expected);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shields, ShieldGateRefill,
                         ::testing::Values(ShieldCase{"Low", 10, 35}, ShieldCase{"CappedAtFull", 40, 50},
                                           ShieldCase{"Full", 50, 50}),
                         test_names::ByName{});

TEST_F(PowerGateTest, BoostGateSpeedsTheCameraAndProtectsTheShip) {
    Instantiate("Levels/Props/BoostGate", Vec3(0), Quat(1, 0, 0, 0));
    Player* ship = MakeShip(Vec3(0, 2, -6));
    MoveTo(*ship, Vec3(0, 2, 0));
    EXPECT_FLOAT_EQ(camera->moveSpeedMod, 8);
    EXPECT_TRUE(PlayerBoost::BoostActive);
    EXPECT_TRUE(ship->isIndestructable);
    EXPECT_TRUE(ship->InsideReducedCollisionArea());
    MoveTo(*ship, Vec3(0, 2, 6));
    EXPECT_FALSE(ship->InsideReducedCollisionArea());
    Frames(110, kStep);  // past the 2 s boost
    EXPECT_FLOAT_EQ(camera->moveSpeedMod, 0);
    EXPECT_TRUE(ship->isIndestructable);
    Frames(80, kStep);  // and the 1.5 s after it
    EXPECT_FALSE(ship->isIndestructable);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// A chunk clipped away with the ship still between the pylons must not leave it invulnerable.
TEST_F(PowerGateTest, ShieldGateRemovedWithTheShipInsideLetsGo) {
    Object* gate = Instantiate("Levels/Props/ShieldGate", Vec3(0), Quat(1, 0, 0, 0));
    Player* ship = MakeShip(Vec3(0, 2, -6));
    MoveTo(*ship, Vec3(0, 2, 0));
    ASSERT_TRUE(ship->isIndestructable);
    engine_->Destroy(gate);
    Frames(2, kStep);
    EXPECT_FALSE(ship->isIndestructable);
    EXPECT_FALSE(ship->InsideReducedCollisionArea());
}

}  // namespace
}  // namespace brisal::testing
