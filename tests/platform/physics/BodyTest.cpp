// Rigid bodies: gravity and an impulse on a unit mass follow the bomb's ballistic arc, the
// gravity flag, kinematic bodies, and bodies and colliders set up from a template.

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/engine/ContentRefs.h"

namespace brisal::testing {
namespace {

class BodyTest : public PhysicsTest {};

// The bomb launcher's launch velocity: flies at horizontal speed h and falls onto the target.
Vec3 InitialBombVelocity(const Vec3& source, const Vec3& target, float h, float gravityY) {
    // Solves d.y = v.y * t + g * t * t / 2 for v.y, with t set by the horizontal distance and
    // speed. For 11 units at speed 11 and no height difference, t is 1 s and v.y is 0 + 4.905. The
    // target must not lie straight above or below the source: the flat vector would then have no
    // direction, and t would be 0.
    const Vec3 d = target - source;
    const Vec3 flat(d.x, 0, d.z);
    const float t = glm::length(flat) / h;
    Vec3 v = glm::normalize(flat) * h;
    v.y = d.y / t - 0.5f * gravityY * t;
    return v;
}

TEST_F(BodyTest, AnImpulseOnAUnitMassFollowsTheBallisticArcToItsTarget) {
    struct Case {
        Vec3 target;
        float speed;
    };
    const Vec3 source(0, 5, 0);
    // 11 units at the same height at 11 units per second: one second in the air.
    const Case cases[] = {{Vec3(11, 5, 0), 11}, {Vec3(-4, 2, 12), 8}, {Vec3(3, 7, 3), 5}};
    for (const Case& c : cases) {
        Object* bomb = MakeObject("Bomb", source);
        bomb->AddComponent<SphereCollider>()->SetRadius(0.1f);
        Rigidbody* rb = AddBody(bomb, RigidbodyConstraints::None, true);
        ASSERT_FLOAT_EQ(rb->mass(), 1.f);
        const Vec3 v = InitialBombVelocity(source, c.target, c.speed, physics().gravity().y);
        if (c.target == Vec3(11, 5, 0)) {
            EXPECT_NEAR(v.y, 4.905f, 1e-4f);
        }
        rb->AddForce(v, ForceMode::Impulse);
        // The velocity is read before any step has run, so the impulse has to show at once.
        EXPECT_NEAR(glm::length(rb->velocity() - v), 0.f, 1e-4f)
            << "an impulse on a unit mass is its velocity";
        const float flight = glm::length(Vec3(c.target.x - source.x, 0, c.target.z - source.z)) / c.speed;
        // Rounded to whole steps: the first case takes 50 steps, the second flies for about 1.58 s
        // and takes 79. The extra 0.02 in the tolerance leaves room for the rest.
        const int steps = static_cast<int>(std::round(flight / 0.02f));
        Steps(steps);
        // Stepping at 0.02 s lands a little low: half of g * step * flight time.
        const float tolerance = 0.5f * 9.81f * 0.02f * flight + 0.02f;
        EXPECT_LT(glm::length(bomb->transform().position() - c.target), tolerance)
            << "landed at " << bomb->transform().position().x << ", " << bomb->transform().position().y
            << ", " << bomb->transform().position().z;
        // The bombs share one starting point, so the old one is removed, and a step run, before
        // the next is made; otherwise they could collide.
        Destroy(bomb);
        Steps(1);
    }
}

TEST_F(BodyTest, GravityFlagAndFrozenAxes) {
    Object* a = MakeObject("Falls", Vec3(0, 10, 0));
    a->AddComponent<SphereCollider>();
    Rigidbody* falling = AddBody(a, RigidbodyConstraints::None, true);
    Object* b = MakeObject("Floats", Vec3(5, 10, 0));
    b->AddComponent<SphereCollider>();
    Rigidbody* floating = AddBody(b, RigidbodyConstraints::None, false);
    floating->SetVelocity(Vec3(1, 0, 0));
    Object* c = MakeObject("HeldUp", Vec3(10, 10, 0));
    c->AddComponent<SphereCollider>();
    AddBody(c, RigidbodyConstraints::FreezePositionY, true);
    Steps(50);
    // After 50 steps, or 1 s, the exact fall is 4.905. Updating the velocity before the position
    // in each step adds half of g * 0.02 * 1 s = 0.0981, so the expected height is about 4.997.
    EXPECT_NEAR(a->transform().position().y, 10 - 0.5f * 9.81f - 0.5f * 9.81f * 0.02f, 0.02f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(b->transform().position().x, 6.f, 1e-3f);
    EXPECT_FLOAT_EQ(b->transform().position().y, 10.f);
    // This body has gravity switched on, so it is the frozen axis alone that holds it at 10.
    EXPECT_FLOAT_EQ(c->transform().position().y, 10.f);
    // Switching gravity on later (the airstrike missiles) starts the fall.
    floating->SetUseGravity(true);
    // Ten steps are 0.2 s and a fall of about 0.22, which brings the height to roughly 9.78, clear
    // of the 9.9 limit.
    Steps(10);
    EXPECT_LT(b->transform().position().y, 9.9f);
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Object* paddle = MakeBox("Paddle", Vec3(0, 0, -2), Vec3(4, 4, 1));
    Rigidbody* kin = AddBody(paddle);
    kin->SetKinematic(true);
    Object* ball = MakeObject("Ball", Vec3(0, 0, 0.6f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Rigidbody* rb = AddBody(ball);
    for (int i = 0; i < 20; ++i) {
        // The target is built from where the transform stands after the last step, so one move
        // goes with one step. Twenty moves of 0.1 take the paddle from -2 to 0.
        kin->MovePosition(paddle->transform().position() + Vec3(0, 0, 0.1f));
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().z, 0.f, 1e-4f);
    // Without a push the ball would still be at 0.6, as nothing else acts on it along z.
    EXPECT_GT(ball->transform().position().z, 0.9f);
    EXPECT_GT(rb->velocity().z, 0.f);
}

TEST_F(BodyTest, TemplatesSetBodyAndColliderFields) {
    WriteAsset("Test/Coin", R"({
        "name": "Coin", "layer": "Pickup",
        "components": [
            {"type": "Rigidbody", "mass": 2, "useGravity": false, "isKinematic": false, "constraints": 6},
            {"type": "SphereCollider", "radius": 0.3, "isTrigger": true, "center": [0, 1, 0]},
            {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": 2}
        ],
        "children": [{"name": "Box", "components": [{"type": "BoxCollider", "size": [1, 2, 3], "enabled": false}]}]
    })");
    // The rotation is the identity, with w first as in glm; the rays below rely on the shapes
    // being unrotated.
    Object* coin = Instantiate("Test/Coin", Vec3(0.f), Quat(1, 0, 0, 0));
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(log_.Errors().empty());
    auto* rb = coin->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.f);
    EXPECT_FALSE(rb->useGravity());
    // The template's constraints value 6 is a set of flags and must read back as these two axes.
    EXPECT_EQ(rb->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ);
    auto* sphere = coin->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 0.3f);
    EXPECT_EQ(sphere->center(), Vec3(0, 1, 0));
    EXPECT_EQ(coin->GetComponent<CapsuleCollider>()->direction(), 2);
    auto* box = coin->transform().GetChild(0)->object().GetComponent<BoxCollider>();
    EXPECT_EQ(box->size(), Vec3(1, 2, 3));
    EXPECT_FALSE(box->enabled());
    // The box sits on a child without a body of its own, so it belongs to the body of its parent.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    RaycastHit hit;
    EXPECT_FALSE(physics().Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 3.f)) << "the disabled box is not hit";
    EXPECT_TRUE(physics().Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit));
    // The box is 3 deep, so if it were enabled its face would be met before the capsule, which
    // reaches 0.75 from the centre at most. The trigger sphere is centred at y = 1 with radius
    // 0.3, out of the ray's path.
    EXPECT_EQ(hit.collider, coin->GetComponent<CapsuleCollider>());
}

TEST_F(BodyTest, ForcesOnABodyThatIsNotSimulatedAreIgnoredWithALogLine) {
    Object* o = MakeObject("Parked", Vec3(0.f));
    Rigidbody* rb = AddBody(o);
    o->SetActive(false);
    rb->AddForce(Vec3(1, 0, 0), ForceMode::Impulse);
    EXPECT_TRUE(
        log_.Contains("Rigidbody on \"Parked\": force added while the body is not simulated; ignored"));
    rb->SetMass(-1);
    // A rejected mass leaves the old value in place, and the log line names both.
    EXPECT_TRUE(log_.Contains("Rigidbody on \"Parked\": mass -1 must be a positive number; keeping 1"));
    o->SetActive(true);
    Steps(1);
    // The ignored impulse must not be kept and applied once the object is active again. An exact
    // zero after a step also relies on AddBody leaving gravity off by default.
    EXPECT_EQ(rb->velocity(), Vec3(0.f));
}

}  // namespace
}  // namespace brisal::testing
