// Contacts of a body locked in every axis (the ship), moved by setting its transform, against
// static boxes; contact points and normals; delivery to the collider's and the body's objects.

#include <glm/gtx/string_cast.hpp>

#include "PhysicsFixture.h"

namespace brisal::testing {
namespace {

class ContactTest : public PhysicsTest {
protected:
    // A ship as the game builds it: body on the root, fully locked, no gravity, hull box on a child.
    Object* MakeShip(const Vec3& position) {
        Object* ship = MakeObject("Ship", position, "Player");
        AddBody(ship, RigidbodyConstraints::FreezeAll);
        Object* hull = engine().CreateObject("Hull", &ship->transform());
        hull->SetLayer(Layers::NameToLayer("Player"));
        AddBox(hull, Vec3(1.f));
        shipLog_ = ship->AddComponent<EventLog>();
        hullLog_ = hull->AddComponent<EventLog>();
        return ship;
    }
    EventLog* shipLog_ = nullptr;
    EventLog* hullLog_ = nullptr;
};

struct Approach {
    const char* name;
    Vec3 wallPosition;
    Vec3 wallSize;
    Vec3 shipStep;        // added to the ship's position each step
    Vec3 expectedNormal;  // as the ship receives it
};

TEST_F(ContactTest, LockedShipMeetingAStaticBoxReportsPointsAndNormals) {
    const Approach cases[] = {
        {"head-on", Vec3(0, 0, 4), Vec3(4, 4, 1), Vec3(0, 0, 0.1f), Vec3(0, 0, -1)},
        {"glancing", Vec3(1.6f, 0, 6), Vec3(1, 4, 10), Vec3(0.03f, 0, 0.2f), Vec3(-1, 0, 0)},
    };
    for (const Approach& a : cases) {
        SCOPED_TRACE(a.name);
        Object* wall = MakeBox("Wall", a.wallPosition, a.wallSize, "Environment");
        auto* wallLog = wall->AddComponent<EventLog>();
        Object* ship = MakeShip(Vec3(0.f));
        for (int i = 0; i < 40 && shipLog_->contacts.empty(); ++i) {
            ship->transform().SetPosition(ship->transform().position() + a.shipStep);
            Steps(1);
        }
        ASSERT_EQ(shipLog_->contacts.size(), 1u);
        const Collision& c = shipLog_->contacts[0];
        EXPECT_EQ(c.object, wall);
        EXPECT_EQ(c.collider, wall->GetComponent<Collider>());
        ASSERT_GT(c.contactCount, 0);
        for (const ContactPoint& p : c.contacts()) {
            EXPECT_NEAR(glm::dot(p.normal, a.expectedNormal), 1.f, 0.05f) << glm::to_string(p.normal);
            EXPECT_LE(p.separation, 0.01f);
            const Aabb wb = wall->GetComponent<Collider>()->bounds();
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p.point, wb.min - 0.2f)) &&
                        glm::all(glm::lessThanEqual(p.point, wb.max + 0.2f)))
                << glm::to_string(p.point);
        }
        // The ship never moved on its own: locked bodies stay where game code puts them.
        EXPECT_FLOAT_EQ(ship->transform().position().y, 0.f);
        // The hull's object and the body's object both hear it; the wall hears the mirrored normal.
        ASSERT_EQ(hullLog_->contacts.size(), 1u);
        ASSERT_EQ(wallLog->contacts.size(), 1u);
        EXPECT_EQ(wallLog->contacts[0].object, &ship->transform().GetChild(0)->object());
        EXPECT_EQ(wallLog->contacts[0].rigidbody, ship->GetComponent<Rigidbody>());
        EXPECT_NEAR(glm::dot(wallLog->contacts[0].points[0].normal, -a.expectedNormal), 1.f, 0.05f);
        // Staying in contact is not a new contact.
        Steps(3);
        EXPECT_EQ(shipLog_->contacts.size(), 1u);
        Destroy(wall);
        Destroy(ship);
        Steps(1);
    }
}

TEST_F(ContactTest, HeadOnTestOfTheShipSeparatesHeadOnFromGlancing) {
    // The ship's rule: forward . -normal above 0.35 is head-on.
    struct Case {
        Vec3 wall;
        Vec3 size;
        Vec3 shipAt;
        bool headOn;
    };
    const Case cases[] = {{Vec3(0, 0, 1), Vec3(4, 4, 1), Vec3(0, 0, 0.05f), true},
                          {Vec3(1, 0, 0), Vec3(1, 4, 6), Vec3(0.05f, 0, 0), false}};
    for (const Case& c : cases) {
        Object* wall = MakeBox("Wall", c.wall, c.size);
        Object* ship = MakeShip(Vec3(0, 0, -2));
        Steps(1);
        ship->transform().SetPosition(c.shipAt);
        Steps(1);
        ASSERT_EQ(shipLog_->contacts.size(), 1u);
        const float dot = glm::dot(ship->transform().forward(), -shipLog_->contacts[0].points[0].normal);
        EXPECT_EQ(dot > 0.35f, c.headOn) << dot;
        Destroy(wall);
        Destroy(ship);
        Steps(1);
    }
}

TEST_F(ContactTest, PushBackFreesTwoAxesAndAnAccelerationActsForOneStep) {
    Object* ship = MakeShip(Vec3(0.f));
    auto* rb = ship->GetComponent<Rigidbody>();
    Steps(1);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    rb->AddForce(Vec3(10, 5, -650), ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, -650 * 0.02f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 10 * 0.02f, 1e-3f);
    EXPECT_FLOAT_EQ(rb->velocity().y, 0.f);
    EXPECT_FLOAT_EQ(ship->transform().position().y, 0.f);
    EXPECT_LT(ship->transform().position().z, -0.2f);
    // Locking everything again stops it where it is.
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    const Vec3 where = ship->transform().position();
    Steps(5);
    EXPECT_EQ(rb->velocity(), Vec3(0.f));
    EXPECT_EQ(ship->transform().position(), where);
}

TEST_F(ContactTest, DynamicBodiesCollideUnlessTheirLayersAreIgnored) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        physics().IgnoreLayerCollision(Layers::NameToLayer("Pickup"), Layers::NameToLayer("Environment"),
                                       ignore);
        EXPECT_EQ(physics().GetIgnoreLayerCollision(Layers::NameToLayer("Environment"),
                                                    Layers::NameToLayer("Pickup")),
                  ignore);
        Object* floor = MakeBox("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), "Environment");
        Object* coin = MakeObject("Coin", Vec3(0, 1, 0), "Pickup");
        coin->AddComponent<SphereCollider>()->SetRadius(0.25f);
        AddBody(coin, RigidbodyConstraints::None, true);
        auto* log = coin->AddComponent<EventLog>();
        Steps(60);
        if (ignore) {
            EXPECT_TRUE(log->contacts.empty());
            EXPECT_LT(coin->transform().position().y, -1.f);
        } else {
            ASSERT_EQ(log->contacts.size(), 1u);
            EXPECT_NEAR(coin->transform().position().y, 0.25f, 0.05f);
            EXPECT_GT(log->contacts[0].relativeVelocity.y, 1.f)
                << "seen from the falling coin, the floor rises";
            EXPECT_GT(log->contacts[0].points[0].normal.y, 0.9f);
        }
        Destroy(floor);
        Destroy(coin);
        Steps(1);
    }
}

}  // namespace
}  // namespace brisal::testing
