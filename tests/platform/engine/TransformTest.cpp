/*
 * Checks rotation and hierarchy math from the outside: Euler angles in degrees go to quaternions
 * and back, and small object trees are built through the engine fixture, moved, and compared with
 * positions worked out by hand. The convention throughout is +z forward, +y up and +x to the
 * right. Rotations are compared as quaternions, because several angle triples can describe one
 * rotation. The hierarchy tests change parents and placements in different orders to see that
 * world and local values stay in step.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestNames.h"
#include "platform/engine/Math.h"

namespace brisal {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    const char* name;
    Vec3 euler;
    Vec3 forward;
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << c.name << ": euler " << test_names::Show(c.euler) << " turns forward to "
        << test_names::Show(c.forward);
}

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, AnglesTurnForwardAsTheGameExpectsAndReadBack) {
    const auto& c = GetParam();
    const Quat q = EulerToQuat(c.euler);
    ExpectVec(q * Vec3(0, 0, 1), c.forward);
    const Vec3 back = QuatToEuler(q);
    const Quat again = EulerToQuat(back);
    // q and -q are the same rotation, so the dot product may be 1 or -1 and only its size counts.
    // The angles are not compared: at pitch 90, yaw and roll turn about the same axis and another
    // triple may come back.
    EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        // Angles read back in [0, 360), so a pitch given as -30 must not return as -30.
        EXPECT_GE(back[i], 0.f);
        EXPECT_LT(back[i], 360.f);
    }
}

// Pitch -30 gives (0, sin 30, cos 30) = (0, 0.5, 0.866). The three-axis case takes its forward
// from the conversion itself, as its subject is the read-back.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerTest,
    ::testing::Values(EulerCase{"Level", {0, 0, 0}, {0, 0, 1}}, EulerCase{"YawRight", {0, 90, 0}, {1, 0, 0}},
                      EulerCase{"PitchNoseDown", {90, 0, 0}, {0, -1, 0}},
                      EulerCase{"RollKeepsForward", {0, 0, 90}, {0, 0, 1}},
                      EulerCase{"NegativePitchIsNoseUp", {-30, 0, 0}, {0, 0.5f, 0.8660254f}},
                      EulerCase{
                          "AllThreeAxesReadBack", {10, 200, 30}, EulerToQuat({10, 200, 30}) * Vec3(0, 0, 1)}),
    test_names::ByName{});

TEST(EulerRead, NegativeAnglesReadBackInRange) {
    const Vec3 e = QuatToEuler(EulerToQuat({0, 0, -10}));
    EXPECT_NEAR(e.z, 350.f, 1e-3f);
    EXPECT_NEAR(WrapAngle180(350.f), -10.f, 1e-5f);
}

class TransformTest : public testing::EngineTest {};

TEST_F(TransformTest, HierarchyPointsAndReparenting) {
    Object* parent = engine().CreateObject("P");
    Object* child = engine().CreateObject("C", &parent->transform());
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), yawed to (2, 0, 0), then shifted by the parent's 10
    // to (12, 0, 0). The inverse below undoes these steps in reverse order.
    ExpectVec(child->transform().position(), {12, 0, 0});
    ExpectVec(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectVec(child->transform().forward(), {1, 0, 0});

    child->transform().SetParent(nullptr, true);  // keeps its world placement
    ExpectVec(child->transform().position(), {12, 0, 0});
    ExpectVec(child->transform().lossyScale(), {2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);  // keeps its local placement
    // While it had no parent, its local position equalled the world one. That number is carried
    // over unchanged, so in the world the child moves.
    ExpectVec(child->transform().localPosition(), {12, 0, 0});

    parent->transform().SetParent(&child->transform());  // would be a cycle: refused
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtRotateTranslate) {
    Transform& t = engine().CreateObject("T")->transform();
    t.LookAt({0, 0, -5});
    ExpectVec(t.forward(), {0, 0, -1});
    ExpectVec(t.up(), {0, 1, 0});
    // Identity (w comes first) clears the LookAt turn, so the next steps start from +z.
    t.SetRotation(Quat(1, 0, 0, 0));
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 2});  // along its own forward, now +x
    ExpectVec(t.position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectVec(t.position(), {2, 0, 2});
    // Forward already lies on the world x axis, so this turn leaves it alone; about the local x
    // axis it would tip.
    t.Rotate({1, 0, 0}, 90, Space::World);
    ExpectVec(t.forward(), {1, 0, 0});
    EXPECT_TRUE(t.hasChanged);
}

// Placing under a parent reads the parent's cached inverse: whatever moved the parent since must
// have dropped it, or the child lands where the parent used to be.
TEST_F(TransformTest, PlacingUnderAParentFollowsTheParentsLatestPlacement) {
    struct Case {
        const char* name;
        void (*change)(Transform& grand, Transform& parent);
    };
    const Case cases[] = {
        {"parent moved",
         [](Transform&, Transform& p) {
             p.SetPosition({5, 0, 0});
         }},
        {"parent turned",
         [](Transform&, Transform& p) {
             p.SetEulerAngles({0, 90, 0});
         }},
        {"parent scaled",
         [](Transform&, Transform& p) {
             p.SetLocalScale({2, 2, 2});
         }},
        {"grandparent moved",
         [](Transform& g, Transform&) {
             g.SetLocalPosition({0, 7, 0});
         }},
        {"parent taken out of the grandparent",
         [](Transform&, Transform& p) { p.SetParent(nullptr, false); }},
    };
    const Vec3 target(1, 2, 3);
    const Quat turned = EulerToQuat({0, 45, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& grand = engine().CreateObject("G")->transform();
        grand.SetPosition({0, 0, 10});
        Transform& parent = engine().CreateObject("P", &grand)->transform();
        Transform& a = engine().CreateObject("A")->transform();
        Transform& b = engine().CreateObject("B")->transform();
        a.PlaceUnder(&parent, target, turned);  // fills the parent's cache
        c.change(grand, parent);
        b.PlaceUnder(&parent, target, turned);
        // The change carried a along with the parent, so it is put back in world space and must
        // then agree with b.
        a.SetPositionAndRotation(target, turned);
        for (Transform* t : {&a, &b}) {
            EXPECT_EQ(t->parent(), &parent);
            ExpectVec(t->position(), target);
            EXPECT_NEAR(std::abs(glm::dot(t->rotation(), turned)), 1.f, 1e-5f);
            // With the parent moved to (5, 0, 0), for example, target (1, 2, 3) must be stored as
            // local (-4, 2, 3).
            ExpectVec(parent.InverseTransformPoint(t->position()), t->localPosition());
        }
    }
}

TEST_F(TransformTest, PlaceUnderMovesTheSubtreeAndRefusesACycle) {
    Transform& root = engine().CreateObject("Root")->transform();
    Transform& kid = engine().CreateObject("Kid", &root)->transform();
    kid.SetLocalPosition({0, 0, 1});
    Transform& holder = engine().CreateObject("Holder")->transform();
    holder.SetPosition({0, 100, 0});
    root.SetParent(&holder, false);
    // Cleared after the setup, so the flag checked below can only come from the root's move.
    kid.hasChanged = false;
    root.PlaceUnder(nullptr, {3, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(holder.children().empty());
    // The root's (3, 0, 0) plus the kid's local (0, 0, 1); the holder's height of 100 no longer
    // counts.
    ExpectVec(kid.position(), {3, 0, 1});
    EXPECT_TRUE(kid.hasChanged);
    // Under its own child: it stays where it hangs, only placed.
    root.PlaceUnder(&kid, {0, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ(root.parent(), nullptr);
    ExpectVec(root.position(), {0, 0, 0});
}

}  // namespace
}  // namespace brisal
