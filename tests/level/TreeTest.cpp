// Trees in a run: each is known by its object, counts as a dodge for the ship's outer trigger while
// it stands enabled, and is knocked away from the ship when the ship touches it.

#include <gtest/gtest.h>

#include "level/Tree.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"

namespace brisal::testing {
namespace {

class TreeTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterTreeType();
    }
    PlayerOuterTrigger* MakeShip() {
        Object* ship = engine().CreateObject("Ship");
        ship->SetTag("Player");
        auto* outer =
            engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
        ship->AddComponent<Player>();
        return outer;
    }
    // A tree standing 10 units ahead of the ship, held in place until it is hit.
    Object* MakeTree(const char* name = "Tree") {
        Object* tree = MakeBox(name, Vec3(0, 0, 10), Vec3(1, 4, 1));
        AddBody(tree, RigidbodyConstraints::FreezeAll);
        tree->AddComponent<Tree>();
        return tree;
    }
    // The ship's contact with a tree ahead: the normal points from the tree back to the ship.
    static Collision HitFromBehind() {
        Collision c;
        c.contactCount = 1;
        c.points[0].normal = Vec3(0, 0, -1);
        return c;
    }
};

TEST_F(TreeTest, CountsAsADodgeWhileEnabledAndTheShipsTouchKnocksItAway) {
    PlayerOuterTrigger* outer = MakeShip();
    const int before = Tree::Count();
    Object* treeObject = MakeTree();
    Object* plain = MakeBox("Rock", Vec3(4, 0, 10), Vec3(1));
    Steps(1);

    Tree* tree = nullptr;
    ASSERT_TRUE(Tree::TryGetTree(*treeObject, tree));
    EXPECT_EQ(tree, treeObject->GetComponent<Tree>());
    Tree* none = nullptr;
    EXPECT_FALSE(Tree::TryGetTree(*plain, none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Tree::Count(), before + 1);

    auto registered = [&] { return outer->RegisteredDodge(*treeObject); };
    ASSERT_NE(registered(), nullptr);
    EXPECT_EQ(*registered(), PlayerOuterTrigger::DodgeKind::Tree);
    treeObject->SetActive(false);
    EXPECT_EQ(registered(), nullptr);
    treeObject->SetActive(true);
    ASSERT_NE(registered(), nullptr);

    // Touched: free to move, and sent on away from the ship by an impulse of 5.
    Rigidbody* body = treeObject->GetComponent<Rigidbody>();
    tree->PlayerCollision(HitFromBehind());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
    const Vec3 v = body->velocity();
    EXPECT_NEAR(v.z, Tree::kKnockImpulse / body->mass(), 1e-3f);
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    const float z0 = treeObject->transform().position().z;
    Steps(10);
    EXPECT_GT(treeObject->transform().position().z, z0 + 0.1f);
    EXPECT_TRUE(log_.Contains("Player collision!"));

    Destroy(treeObject);
    Steps(1);
    EXPECT_EQ(Tree::Count(), before);
    EXPECT_EQ(outer->RegisteredCount(), 0);
}

TEST_F(TreeTest, WithoutAShipOutsideTheMenuRegisteringIsAnError) {
    MakeTree();
    EXPECT_TRUE(log_.Contains("Failed to find user player. Can't register tree!"));
}

}  // namespace
}  // namespace brisal::testing
