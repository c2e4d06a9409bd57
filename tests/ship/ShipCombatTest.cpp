/*
 * Checks what a hit does to the ship: damage, push and stun, death and continue, and the near
 * misses its outer trigger counts. Most tests build a contact by hand and pass it to
 * HandleBodyContact, so the outcome depends on the chosen offset and not on the physics engine;
 * the bullet test instead lets a real shot fly. Where the contact lies decides the case: nearly
 * straight ahead is head-on and deadly, to the side costs shield and pushes. Steps then run the
 * clock for whatever wears off with time, such as the stun, the invulnerability and the mark on a
 * dodged object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "../weapons/WeaponsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "ship/PlayerDamageComponent.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ship/PlayerOuterTrigger.h"

namespace brisal {
namespace {

class ShipCombatTest : public testing::WeaponsTest {
protected:
    Object* Thing(const std::string& name) { return engine().CreateObject(name); }

    // A contact at a point offset from the ship, with the normal pointing back at the ship.
    Collision ContactAt(const Player& p, Vec3 offset, Object* other) {
        // One contact point is enough. A zero offset has no direction to divide out, so the normal
        // falls back to straight up instead of becoming NaN.
        Collision c;
        c.object = other;
        c.contactCount = 1;
        c.points[0].point = p.transform().position() + offset;
        const float len = glm::length(offset);
        c.points[0].normal = len > 0 ? -offset / len : Vec3(0, 1, 0);
        return c;
    }
    // Offsets from the ship's centre: kSide is a plain side hit, kAhead a head-on one.
    Vec3 kSide{0.8f, 0, 0};
    Vec3 kAhead{0, 0, 0.9f};
};

TEST_F(ShipCombatTest, FiftyShieldSurvivesOneWallHitAndDiesOnTheSecondNamingTheWall) {
    Player* p = MakeBodyShip();
    p->shield = 50;
    Object* wall = Thing("CliffLeft");
    p->HandleBodyContact(*wall, ContactAt(*p, kSide, wall));
    EXPECT_FLOAT_EQ(p->shield, 25);
    EXPECT_FALSE(p->isDead);
    EXPECT_TRUE(p->Stunned());
    // No step runs between the hits, so the ship is still stunned; the second one counts all the
    // same and takes the last 25.
    p->HandleBodyContact(*wall, ContactAt(*p, kSide, wall));
    EXPECT_TRUE(p->isDead);
    EXPECT_EQ(p->DeathCause, "CliffLeft");
    EXPECT_EQ(p->NumDeaths, 1);
    EXPECT_TRUE(p->isPaused);
}

TEST_F(ShipCombatTest, HeadOnKillsAtOnceWhateverTheShield) {
    Player* p = MakeBodyShip();
    p->shield = 1000;
    Object* building = Thing("BuildingTall");
    p->HandleBodyContact(*building, ContactAt(*p, kAhead, building));
    EXPECT_TRUE(p->isDead);
    EXPECT_EQ(p->DeathCause, "BuildingTall");
    // A head-on death bypasses the shield instead of draining it.
    EXPECT_FLOAT_EQ(p->shield, 1000);
}

struct PushCase {
    const char* name;
    bool insideGates;
    bool indestructible;
    // Length of lastPushAcceleration: 650 in the open and a fifth of that, 130, inside the gates.
    float pushMagnitude;
    float shieldAfter;
};

class PushTable : public ShipCombatTest, public ::testing::WithParamInterface<PushCase> {};

// Gates soften the push but not the damage; an indestructible ship is pushed and stunned, unhurt.
TEST_P(PushTable, PushAndDamageFollowTheShipsState) {
    const PushCase& c = GetParam();
    Player* p = MakeBodyShip();
    p->shield = 50;
    // The gate state is entered through the event, before the contact, because the push strength
    // is settled when the contact is handled.
    if (c.insideGates) p->OnEvent(Player::EnteredShieldGates);
    p->setIndestructable(c.indestructible);
    Object* wall = Thing("Wall");
    // The offset is (3.2, 0, 0.9): still ahead of the ship, but far more to the side, so it must
    // not count as head-on.
    p->HandleBodyContact(*wall, ContactAt(*p, kAhead + kSide * 4.f, wall));  // glancing, not head-on
    EXPECT_NEAR(glm::length(p->lastPushAcceleration), c.pushMagnitude, 1e-3f);
    EXPECT_FLOAT_EQ(p->shield, c.shieldAfter);
    EXPECT_FALSE(p->isDead);
    EXPECT_TRUE(p->Stunned());
    // At a 0.02 s step this is 7 + 3 = 10 steps, enough for the stun to run out. The body must
    // then be frozen again, or later physics could move the ship.
    Steps(static_cast<int>(0.15f / kStep) + 3);
    EXPECT_FALSE(p->Stunned());
    EXPECT_EQ(p->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
}

INSTANTIATE_TEST_SUITE_P(States, PushTable,
                         ::testing::Values(PushCase{"Open", false, false, 650, 25},
                                           PushCase{"InsideGates", true, false, 130, 25},
                                           PushCase{"Indestructible", false, true, 650, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BandCase {
    const char* name;
    Vec3 place;           // x, and z ahead of the camera, where the push finds the ship
    Vec3 contactOffset;   // from the ship to the point of contact
    bool indestructible;  // a push that would count as head-on only pushes an indestructible ship
    // Names the row in a failure message; without it gtest would dump the struct's bytes.
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

class BandTable : public ShipCombatTest, public ::testing::WithParamInterface<BandCase> {};

// However hard a push throws the ship, it stops at the band's edges in every frame: through the
// push itself, the stun that follows while the camera flies on, and the unlock after it.
TEST_P(BandTable, APushBackNeverThrowsTheShipOutOfItsBand) {
    using Band = PlayerMovePanRecognizer;
    const BandCase& c = GetParam();
    Player* p = MakeBodyShip();
    // Enough shield that the hit's damage cannot end the run before the push is over.
    p->shield = 1000;
    p->setIndestructable(c.indestructible);
    const float cam0 = camera->transform().position().z;
    // Placed relative to the camera, since the band travels with it.
    p->transform().SetPosition(Vec3(c.place.x, 1, cam0 + c.place.z));
    Steps(1);
    Object* wall = Thing("Wall");
    p->HandleBodyContact(*wall, ContactAt(*p, c.contactOffset, wall));
    // Both must hold for the loop to mean anything: a ship that was never pushed, or that died and
    // paused, would stay inside the band anyway.
    ASSERT_TRUE(p->Stunned());
    ASSERT_FALSE(p->isDead);
    // The extremes start beyond any real value, so the first frame replaces them.
    float widest = 0, nearest = 1e9f, farthest = -1e9f;
    // Thirty steps outlast the stun, so the frames after the unlock are checked as well.
    for (int frame = 0; frame < 30; ++frame) {
        Steps(1);
        const Vec3 at = p->transform().position();
        const float ahead = at.z - camera->transform().position().z;
        EXPECT_LE(std::fabs(at.x), Band::kMaxX + 1e-4f) << "frame " << frame;
        EXPECT_GE(ahead, Band::kMinZAheadOfCamera - 1e-4f) << "frame " << frame;
        EXPECT_LE(ahead, Band::kMaxZAheadOfCamera + 1e-4f) << "frame " << frame;
        widest = std::max(widest, std::fabs(at.x));
        nearest = std::min(nearest, ahead);
        farthest = std::max(farthest, ahead);
    }
    // The push did throw it to an edge, so the band was what stopped it.
    const bool atEdge = widest > Band::kMaxX - 1e-3f || nearest < Band::kMinZAheadOfCamera + 1e-3f ||
                        farthest > Band::kMaxZAheadOfCamera - 1e-3f;
    // Guards against a push too weak to test the limit: at least one extreme must come within
    // 0.001 of an edge.
    EXPECT_TRUE(atEdge) << "widest " << widest << ", nearest " << nearest << ", farthest " << farthest;
    EXPECT_FALSE(p->Stunned());
    EXPECT_EQ(p->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
}

// The ship is thrown away from the contact, so each offset points away from the edge under test:
// contact on the left, at x = -0.8, sends a ship at 8.4 over the right edge. The rear case needs a
// contact almost dead ahead, which would kill a ship that is not indestructible.
INSTANTIATE_TEST_SUITE_P(
    Edges, BandTable,
    ::testing::Values(BandCase{"SidewaysOverTheRightEdge", Vec3(8.4f, 0, 5), Vec3(-0.8f, 0, 0.2f), false},
                      BandCase{"SidewaysOverTheLeftEdge", Vec3(-8.4f, 0, 5), Vec3(0.8f, 0, 0.2f), false},
                      BandCase{"AheadOverTheFrontEdge", Vec3(0, 0, 8.2f), Vec3(0, 0, -0.9f), false},
                      BandCase{"BackOverTheRearEdgeWhileTheCameraFliesOn", Vec3(0, 0, 2.3f),
                               Vec3(0.3f, 0, 0.9f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipCombatTest, IndestructibleShipSurvivesHeadOn) {
    Player* p = MakeBodyShip();
    p->setIndestructable(true);
    Object* building = Thing("BuildingTall");
    p->HandleBodyContact(*building, ContactAt(*p, kAhead, building));
    EXPECT_FALSE(p->isDead);
    // A push shows that the contact was handled and only the death was held back, not that the hit
    // was skipped.
    EXPECT_GT(glm::length(p->lastPushAcceleration), 0.f);
}

// Straight above the ship the flattened push direction is zero: the ship is pushed backwards.
TEST_F(ShipCombatTest, ContactStraightAbovePushesAlongTheBackwardAxis) {
    Player* p = MakeBodyShip();
    Object* roof = Thing("Overhang");
    p->HandleBodyContact(*roof, ContactAt(*p, Vec3(0, 0.5f, 0), roof));
    const Vec3 push = p->lastPushAcceleration;
    // Normalising the zero direction would give NaN, which would then spread into the ship's
    // position.
    EXPECT_TRUE(IsFinite(push));
    EXPECT_LT(push.z, -1.f);
    EXPECT_FALSE(p->isDead);
}

TEST_F(ShipCombatTest, HazardsAreNotTreatedAsWalls) {
    Player* p = MakeBodyShip();
    p->shield = 50;
    Object* mine = Thing("Mine");
    mine->AddComponent<PlayerDamageComponent>();
    // The same offset kills when the object is a plain wall, so an untouched shield and no push
    // show that the damage component took the contact out of wall handling.
    p->HandleBodyContact(*mine, ContactAt(*p, kAhead, mine));
    EXPECT_FLOAT_EQ(p->shield, 50);
    EXPECT_FALSE(p->isDead);
    EXPECT_FLOAT_EQ(glm::length(p->lastPushAcceleration), 0);
}

TEST_F(ShipCombatTest, InstantDeathHazardKillsUnlessIndestructible) {
    Player* p = MakeBodyShip();
    Object* zap = Thing("ZapperBeam");
    zap->AddComponent<PlayerDamageComponent>()->_damageType = PlayerDamageComponent::InstantDeath;
    // The set is filled when the component is created; re-run it with the type now set.
    zap->GetComponent<PlayerDamageComponent>()->OnCreate();
    // The protected contact comes first, since a dead ship could no longer show that it survives
    // one.
    p->setIndestructable(true);
    p->HandleBodyContact(*zap, ContactAt(*p, kSide, zap));
    EXPECT_FALSE(p->isDead);
    p->setIndestructable(false);
    p->HandleBodyContact(*zap, ContactAt(*p, kSide, zap));
    EXPECT_TRUE(p->isDead);
    EXPECT_EQ(p->DeathCause, "ZapperBeam");
}

TEST_F(ShipCombatTest, DamageWhileDeadOrWithNothingIsIgnored) {
    Player* p = MakeBodyShip();
    p->shield = 50;
    p->OnDamage(0, "x");
    // A negative amount must not add to the shield either.
    p->OnDamage(-5, "x");
    EXPECT_FLOAT_EQ(p->shield, 50);
    p->OnDamage(60, "EnemyBullet");
    EXPECT_TRUE(p->isDead);
    EXPECT_EQ(p->DeathCause, "EnemyBullet");
    // Already dead: neither a further hit nor a direct OnDeath may replace the first cause or
    // count a second death.
    p->OnDamage(60, "Mine");
    p->OnDeath("Mine");
    EXPECT_EQ(p->DeathCause, "EnemyBullet");
    EXPECT_EQ(p->NumDeaths, 1);
}

TEST_F(ShipCombatTest, EnemyBulletTakesItsDamageFromTheShield) {
    Player* p = MakeBodyShip();
    p->shield = 50;
    AutoFire* gun = MakeEnemyGun(FireFormation::SINGLE, Vec3(0, 1, 9));
    // The gun stands ahead of the ship at z = 9, so it needs the half turn to fire back at it.
    gun->transform().SetEulerAngles(Vec3(0, 180, 0));  // facing the ship
    Steps(1);
    gun->isPaused = false;
    gun->fireRate = 0;
    gun->Fire();
    ASSERT_EQ(gun->bullets.size(), 1u);
    Bullet* b = gun->bullets[0].Get();
    Steps(40);  // the bullet flies into the ship's body
    // The bullet's damage is 2: 50 - 2 = 48. Having hit, it goes back to the pool, which is why b
    // can still be asked about here.
    EXPECT_FLOAT_EQ(p->shield, 48);
    EXPECT_TRUE(GameObjectManager::IsInPool(&b->object()));
}

TEST_F(ShipCombatTest, ContinueRestoresTheShipInvulnerableWithHalfTheGuns) {
    Player* p = MakeBodyShip();
    Guns* g = p->object().AddComponent<Guns>();
    p->m_xGuns = Ref<Guns>(g);
    g->capacity = 45;
    g->totalBullets = 3;
    p->OnDeath("Rock");
    p->OnContinue();
    EXPECT_FALSE(p->isDead);
    EXPECT_TRUE(p->isIndestructable);
    // Half of 45 in whole numbers is 22. The count is set, not added to: the 3 bullets left over
    // would otherwise make it 25.
    EXPECT_EQ(g->totalBullets, 22);
    // The invulnerability lasts about two seconds; three more steps absorb rounding.
    Steps(static_cast<int>(2.f / kStep) + 3);
    EXPECT_FALSE(p->isIndestructable);
}

class DodgeTest : public ShipCombatTest {
protected:
    PlayerOuterTrigger* outer(Player* p) { return p->outerTrigger.Get(); }
    Collider& Building(const std::string& name) {
        Object* b = Thing(name);
        // The tag is what makes the outer trigger count the object; an untagged one has to be
        // registered.
        b->SetTag("Building");
        return *b->AddComponent<BoxCollider>();
    }
};

TEST_F(DodgeTest, PassingCountsOnceTouchingNeverAndAgainOnlyAfterTenSeconds) {
    Player* p = MakeBodyShip();
    PlayerOuterTrigger* o = outer(p);
    Collider& passed = Building("Passed");
    Collider& touched = Building("Touched");
    o->OnTriggerEnter(touched);
    // A touch between enter and exit cancels the dodge, so the exit that follows adds nothing.
    o->OnPlayerCollision(touched.object());
    o->OnTriggerExit(touched);
    EXPECT_EQ(o->DodgesCounted(), 0);

    o->OnTriggerEnter(passed);
    o->OnTriggerExit(passed);
    EXPECT_EQ(o->DodgesCounted(), 1);
    o->OnTriggerEnter(passed);  // still marked
    o->OnTriggerExit(passed);
    EXPECT_EQ(o->DodgesCounted(), 1);
    // About 500 steps of 0.02 s, and five to spare, let the ten-second mark on the object run out.
    Steps(static_cast<int>(10.f / kStep) + 5);
    o->OnTriggerEnter(passed);
    o->OnTriggerExit(passed);
    EXPECT_EQ(o->DodgesCounted(), 2);
}

TEST_F(DodgeTest, RegisteredKindsCountAndUntaggedObjectsDoNot) {
    Player* p = MakeBodyShip();
    PlayerOuterTrigger* o = outer(p);
    Object* saucer = Thing("Saucer");
    Collider& c = *saucer->AddComponent<BoxCollider>();
    Collider& rock = *Thing("Rock")->AddComponent<BoxCollider>();
    // The saucer has no tag, so this call alone makes it count; the rock gets neither, and the
    // total stays at 1.
    o->RegisterUFO(*saucer);
    o->OnTriggerEnter(c);
    o->OnTriggerExit(c);
    o->OnTriggerEnter(rock);
    o->OnTriggerExit(rock);
    EXPECT_EQ(o->DodgesCounted(), 1);
}

}  // namespace
}  // namespace brisal
