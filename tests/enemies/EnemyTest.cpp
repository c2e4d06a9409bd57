#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "../weapons/WeaponsFixture.h"
#include "enemies/EnemyMissile.h"
#include "enemies/Turret.h"
#include "enemies/UFO.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenTypes.h"

namespace brisal {
namespace {

class EnemyTest : public testing::WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        // A counters record to count kills in.
        stats = engine().CreateObject("Stats")->AddComponent<PlayerStats>();
        // MakeEnemy points each enemy's damage effect at this asset, so it is written here, before
        // a test makes its first enemy.
        WriteAsset("Effects/Hit", R"({"name": "Hit"})");
    }
    template <typename T>
    T* MakeEnemy(const std::string& name, Vec3 at = Vec3(0, 0, 10)) {
        // Tag and position are set before the component is added, so they are in place from its
        // first moment. Fields such as health can still be changed by the test before the first
        // Steps call.
        Object* o = engine().CreateObject(name);
        o->SetTag("Enemy");
        o->transform().SetPosition(at);
        T* e = o->AddComponent<T>();
        e->_damageVFXTemplate = TemplateRef("Effects/Hit");
        return e;
    }
    // Counts all children, so it equals the number of flashes only for an enemy with no other
    // child objects. A turret with a gun node under it would already give 1.
    int HitEffectsUnder(const Enemy& e) const { return e.transform().childCount(); }
    PlayerStats* stats = nullptr;
};

TEST_F(EnemyTest, TurretDiesOnTheEighteenthBulletAndCountsOnce) {
    Turret* t = MakeEnemy<Turret>("Turret");
    Steps(1);
    // A turret starts with 35 health, so 17 bullets of 2 take 34 and leave 1.
    for (int i = 0; i < 17; ++i) t->OnDamage(2, "gun");
    EXPECT_FALSE(t->isDead);
    EXPECT_FLOAT_EQ(t->health, 1);
    // This bullet takes 2 from the remaining 1, yet the health expected below is 0: it stops at
    // zero and does not go to -1.
    t->OnDamage(2, "gun");
    t->OnDamage(2, "gun");  // a further bullet in the same step
    EXPECT_TRUE(t->isDead);
    EXPECT_FLOAT_EQ(t->health, 0);
    EXPECT_EQ(stats->data.destroyedTurretsGuns.Value(), 1);
    EXPECT_EQ(stats->data.destroyedTurrets.Value(), 1);
    EXPECT_EQ(Enemy::DestroyedByGunsCount(), 1);
}

TEST_F(EnemyTest, BombKillsATurretAtOnceAndCountsAsABombKill) {
    Turret* t = MakeEnemy<Turret>("Turret");
    Steps(1);
    // The second argument selects the counter: the same kill with "gun" would raise
    // destroyedTurretsGuns instead.
    t->OnDamage(10000, "bomb");
    EXPECT_TRUE(t->isDead);
    EXPECT_EQ(stats->data.destroyedTurretsBombs.Value(), 1);
    EXPECT_EQ(stats->data.destroyedTurretsGuns.Value(), 0);
}

TEST_F(EnemyTest, ImmortalEnemyFlashesOnEveryHitAndNeverDies) {
    Turret* t = MakeEnemy<Turret>("Turret");
    t->_isImmortal = true;
    // Without this flag each flash would replace the one before, and three hits would leave one
    // child instead of three.
    t->_allowMultipleDamageVFXInstances = true;
    Steps(1);
    for (int i = 0; i < 3; ++i) t->OnDamage(10000, "bomb");
    EXPECT_FALSE(t->isDead);
    EXPECT_FLOAT_EQ(t->health, 35);
    EXPECT_EQ(HitEffectsUnder(*t), 3);
    EXPECT_EQ(stats->data.destroyedTurrets.Value(), 0);
}

TEST_F(EnemyTest, ANewHitFlashReplacesThePreviousOne) {
    Turret* t = MakeEnemy<Turret>("Turret");
    Steps(1);
    t->OnDamage(1, "gun");
    t->OnDamage(1, "gun");
    // No step runs between the hits and this check, so the old flash must leave the enemy during
    // the second OnDamage call itself.
    EXPECT_EQ(HitEffectsUnder(*t), 1);
}

// Every hit, immortal or not, makes each mesh of the model glow hot white for a few frames (on
// its own material: a mesh of another enemy sharing the look stays dark); a hit during the glow
// starts it over; then each mesh's own glow comes back.
TEST_F(EnemyTest, AHitMakesTheWholeModelGlowBrieflyAndTheLookComesBack) {
    for (bool immortal : {false, true}) {
        SCOPED_TRACE(immortal ? "immortal" : "mortal");
        Turret* t = MakeEnemy<Turret>("Turret");
        t->_isImmortal = immortal;
        std::vector<MeshRenderer*> meshes;
        for (int i = 0; i < 2; ++i)
            meshes.push_back(engine().CreateObject("Part", &t->transform())->AddComponent<MeshRenderer>());
        meshes[1]->ownMaterial().SetEmission(Color(0.1f, 0.2f, 0.3f, 1.f));  // a lamp of its own
        // Shares the plain material of the first part.
        MeshRenderer* bystander = engine().CreateObject("Other")->AddComponent<MeshRenderer>();
        Steps(1);
        const Color before[] = {meshes[0]->sharedMaterial()->Emission(),
                                meshes[1]->sharedMaterial()->Emission()};
        t->OnDamage(1, "gun");
        for (size_t i = 0; i < meshes.size(); ++i) {
            const Color glow = meshes[i]->sharedMaterial()->Emission();
            EXPECT_GT(glow.x, before[i].x + 0.7f);
            EXPECT_GT(glow.z, before[i].z + 0.6f);
        }
        EXPECT_FLOAT_EQ(bystander->sharedMaterial()->Emission().x, 0.f);
        const int flashSteps = static_cast<int>(std::ceil(Enemy::kHitFlashSeconds / kStep));
        Steps(flashSteps - 1);
        t->OnDamage(1, "gun");
        Steps(flashSteps - 1);
        EXPECT_TRUE(t->IsHitFlashing()) << "the second hit started the glow over";
        Steps(2);
        EXPECT_FALSE(t->IsHitFlashing());
        for (size_t i = 0; i < meshes.size(); ++i)
            EXPECT_EQ(meshes[i]->sharedMaterial()->Emission(), before[i]);
        Destroy(&t->object());
        Destroy(&bystander->object());
        Steps(1);
    }
}

// The hit flash lives under the enemy: it goes back to the pool before the enemy is destroyed.
TEST_F(EnemyTest, DeathReturnsTheHitFlashToThePool) {
    Turret* t = MakeEnemy<Turret>("Turret");
    Steps(1);
    t->OnDamage(1, "gun");
    ASSERT_EQ(HitEffectsUnder(*t), 1);
    // Taken before the killing hit, because the turret and its list of children are gone
    // afterwards. The flash itself outlives the turret in the pool, so the pointer can still be
    // used.
    Object* flash = &t->transform().GetChild(0)->object();
    t->OnDamage(100, "gun");
    Steps(1);
    EXPECT_TRUE(GameObjectManager::IsInPool(flash));
    EXPECT_EQ(engine().Find("Turret"), nullptr);
}

TEST_F(EnemyTest, FiveBulletsInOneStepCountOneSaucer) {
    UFO* u = MakeEnemy<UFO>("Saucer");
    // With 2 health the first bullet kills, and the other four hit a saucer that is already dead.
    u->health = 2;
    Steps(1);
    for (int i = 0; i < 5; ++i) u->OnDamage(2, "gun");
    EXPECT_TRUE(u->isDead);
    EXPECT_EQ(stats->data.destroyedUFOs.Value(), 1);
}

struct ArcCase {
    const char* name;
    Vec3 wanted;  // local Euler angles the look-at gives
    bool follows;
    Vec3 aimed;  // pitch, yaw, roll applied when it follows
};

class TurretArcTable : public EnemyTest, public ::testing::WithParamInterface<ArcCase> {};

// Arc 0..360: only wrapped yaws of 0 to 180 are followed; pitch is held to -85..45.
TEST_P(TurretArcTable, YawWrapsAndPitchClamps) {
    const ArcCase& c = GetParam();
    Turret* t = MakeEnemy<Turret>("Turret");
    Steps(1);
    t->angleOffset = 0;
    Vec3 aimed(0.f);
    EXPECT_EQ(t->AimWithinArc(c.wanted, aimed), c.follows);
    if (c.follows) {
        EXPECT_NEAR(aimed.x, c.aimed.x, 1e-4f);
        EXPECT_NEAR(aimed.y, c.aimed.y, 1e-4f);
    }
}

// Angles are wrapped before they are tested or clamped. Yaw 270 becomes -90, which is outside 0 to
// 180, and pitch 270 becomes -90 and is held at -85; clamped unwrapped, it would end at 45.
INSTANTIATE_TEST_SUITE_P(
    Angles, TurretArcTable,
    ::testing::Values(ArcCase{"YawInsideArc", Vec3(10, 90, 0), true, Vec3(10, 90, 0)},
                      ArcCase{"YawAbove180WrapsNegative", Vec3(0, 270, 0), false, Vec3(0.f)},
                      ArcCase{"PitchSixtyHeldAt45", Vec3(60, 30, 0), true, Vec3(45, 30, 0)},
                      ArcCase{"Pitch270HeldAtMinus85", Vec3(270, 30, 0), true, Vec3(-85, 30, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, TurretTracksOnlyWithinItsRadius) {
    Player* ship = MakeShip(Vec3(0, 1, 0));
    Turret* t = MakeEnemy<Turret>("Turret", Vec3(0, 0, 20));
    Object* gunNode = engine().CreateObject("Gun", &t->transform());
    AutoFire* gun = gunNode->AddComponent<AutoFire>();
    Steps(2);
    EXPECT_FALSE(gun->inRange);
    // The ship goes from about 20 units away to about 3.7, the length of (2, 1, -3).
    ship->transform().SetPosition(Vec3(2, 1, 17));
    Steps(1);
    EXPECT_TRUE(gun->inRange);
}

TEST_F(EnemyTest, HeatSeekerFacesAPointNinetyDegreesOffInFortyFiveSteps) {
    Object* o = engine().CreateObject("Missile");
    o->SetTag("EnemyBullet");
    EnemyMissile* m = o->AddComponent<EnemyMissile>();
    int steps = 0;
    const Vec3 target(1, 0, 0);
    // The tolerance is about a quarter of a degree, well below one turn of about 2 degrees, so 44
    // turns (88 degrees) do not pass. The limit of 100 ends the loop if the missile never gets
    // there.
    while (glm::dot(o->transform().forward(), target) < 1.f - 1e-5f && steps < 100) {
        m->TurnTowards(target);
        ++steps;
    }
    EXPECT_EQ(steps, 45);
}

// In slow motion a heat seeker turns as much less per step as it flies slower, so it draws the
// same curve: 90 degrees take five times the steps at the world's factor of 0.2.
TEST_F(EnemyTest, HeatSeekerTurnsSlowerInSlowMotion) {
    SlowMotion* slow = engine().CreateObject("SlowMotion")->AddComponent<SlowMotion>();
    slow->gameSpeedMod = 0.2f;
    Object* o = engine().CreateObject("Missile");
    o->SetTag("EnemyBullet");
    o->transform().SetPosition(Vec3(0, 1, 50));
    EnemyMissile* m = o->AddComponent<EnemyMissile>();
    m->isHeatseeking = true;
    Player* ship = MakeShip(Vec3(0, 1, 5));
    Steps(1);
    ship->transform().SetPosition(Vec3(500, 1, 50));  // 90 degrees off to the right
    m->offset = Vec3(0.f);
    const Vec3 before = o->transform().forward();
    Steps(10);
    const float turned =
        glm::degrees(std::acos(std::clamp(glm::dot(before, o->transform().forward()), -1.f, 1.f)));
    EXPECT_NEAR(turned, 10 * EnemyMissile::kMaxTurnDegrees * 0.2f, 0.5f);
}

TEST_F(EnemyTest, EnemiesWithoutAShipDoNothing) {
    Turret* t = MakeEnemy<Turret>("Turret");
    UFO* u = MakeEnemy<UFO>("Saucer");
    u->pathName = "Enemies/Paths/None";
    Steps(5);
    EXPECT_FALSE(t->isDead);
    EXPECT_FALSE(u->move->HasPath());
}

TEST_F(EnemyTest, SaucerStartsItsPathOnceTheShipIsNear) {
    WriteAsset("Enemies/Paths/Line", R"({"name": "Line", "components": [
        {"type": "WaypointPath", "pathName": "Line", "points": [[0, 0, 0], [4, 0, 0]]}]})");
    RegisterTweenTypes();
    Player* ship = MakeShip(Vec3(0, 1, 0));
    UFO* u = MakeEnemy<UFO>("Saucer", Vec3(0, 3, 40));
    u->pathName = "Enemies/Paths/Line";
    u->startDelay = 0.1f;
    Steps(3);
    // The start delay must not run while the ship is still about 40 units away.
    EXPECT_FALSE(u->StartPending());
    ship->transform().SetPosition(Vec3(0, 1, 20));
    Steps(1);
    EXPECT_TRUE(u->StartPending());
    // Long enough for the 0.1 start delay to run out and the path to be attached.
    Steps(10);
    EXPECT_TRUE(u->move->HasPath());
    EXPECT_NE(u->pathManager.Get(), nullptr);
}

}  // namespace
}  // namespace brisal

namespace brisal {
namespace {

struct BulletHitCase {
    const char* name;
    bool hasEnemyComponent;
    // Unused in the row without an enemy component, so the 0 there means nothing.
    float healthAfter;  // of the enemy component, when there is one
};

class BulletHitTable : public EnemyTest, public ::testing::WithParamInterface<BulletHitCase> {};

// A player bullet flying into an object tagged "Enemy" hurts its Enemy component if it has one,
// and is taken back either way.
TEST_P(BulletHitTable, PlayerBulletMeetsAnEnemy) {
    const BulletHitCase& c = GetParam();
    Guns* g = MakeGuns();
    Object* target = engine().CreateObject("Target");
    target->SetTag("Enemy");
    target->SetLayer(Layers::NameToLayer("Enemy"));
    target->transform().SetPosition(Vec3(0, 1, 6));
    target->AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 1));
    Turret* t = c.hasEnemyComponent ? target->AddComponent<Turret>() : nullptr;
    if (t) t->health = 10;
    g->enableShooting = false;  // this one shot only
    Steps(1);
    g->FireVolley();
    ASSERT_EQ(g->bullets.size(), 1u);
    Object* b = g->bullets[0].Get();
    Steps(60);
    EXPECT_TRUE(GameObjectManager::IsInPool(b));
    if (t) {
        EXPECT_FLOAT_EQ(t->health, c.healthAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, BulletHitTable,
                         ::testing::Values(BulletHitCase{"WithEnemy", true, 8},
                                           BulletHitCase{"TagOnly", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisal
