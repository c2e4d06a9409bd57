/*
 * Checks how a spawn point throws a ring of pooled pickups around itself, parented to it. Each
 * test places a spawn point, lets one frame run so that it spawns, then reads its children back by
 * name. The ring's radius, height, spacing and throw are measured from the pickups' positions and
 * velocities. Later tests cover the random start angle, the limit of ten children, empty template
 * entries and a second ring after the first has been despawned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LevelFixture.h"
#include "level/SpawnPoint.h"
#include "platform/physics/Rigidbody.h"
#include "shared/GameObjectManager.h"

namespace brisal::testing {
namespace {

class SpawnPointTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameObjectManager::Initialise();
        // Gravity is off so that the velocity read after a frame is still the one the coin was
        // thrown with.
        WriteAsset("T/Coin", R"({"name": "Coin", "components": [
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": true},
            {"type": "Rigidbody", "useGravity": false}]})");
        WriteAsset("T/Gem", R"({"name": "Gem"})");
    }

    // A spawn point at `at` holding `children` plain objects before it first becomes active.
    SpawnPoint* MakeSpawnPoint(const Vec3& at, std::vector<std::string> templates, int children = 0) {
        Object* o = engine().CreateObject("SpawnPoint");
        o->transform().SetPosition(at);
        // The held objects come before the component, so they already count against the limit of
        // ten when it first spawns.
        for (int i = 0; i < children; ++i) engine().CreateObject("Held", &o->transform());
        SpawnPoint* sp = o->AddComponent<SpawnPoint>();
        // Templates are added after the component, so the spawning has to wait for the next frame;
        // tests change totalSpawns in the same gap.
        for (const auto& t : templates) sp->pickupTemplates.emplace_back(t);
        return sp;
    }

    static std::vector<Object*> Spawned(const SpawnPoint& sp, const std::string& name) {
        std::vector<Object*> out;
        // Looks at direct children only, and the name keeps the "Held" objects out of the count.
        for (Transform* c : sp.transform().children())
            if (c->object().name() == name) out.push_back(&c->object());
        return out;
    }

    // The angle of an offset on the ground plane, in degrees from +z towards +x, in [0, 360).
    static float Bearing(const Vec3& offset) {
        float a = std::atan2(offset.x, offset.z) / kDeg2Rad;
        // atan2 gives -180 to 180, so an offset towards -x comes out as -90 and is returned as
        // 270.
        return a < 0 ? a + 360 : a;
    }
};

TEST_F(SpawnPointTest, DefaultRingIsFivePickupsOnRadiusTenAtTheShipsHeight) {
    // The ship's height differs from the spawn point's 1, so the check on y shows which of the two
    // the ring takes.
    MakeShip(Vec3(3, 4.5f, 0));
    const Vec3 at(10, 1, 50);
    SpawnPoint* sp = MakeSpawnPoint(at, {"T/Coin"});
    Frames(1);

    const std::vector<Object*> coins = Spawned(*sp, "Coin");
    ASSERT_EQ(coins.size(), 5u);
    std::vector<float> bearings;
    for (Object* c : coins) {
        const Vec3 p = c->transform().position();
        EXPECT_FLOAT_EQ(p.y, 4.5f);
        const Vec3 flat(p.x - at.x, 0, p.z - at.z);
        EXPECT_NEAR(glm::length(flat), 10, 1e-3f);
        bearings.push_back(Bearing(flat));
        EXPECT_TRUE(GameObjectManager::IsPooled(c));

        // Thrown outwards along its own bearing, and upwards.
        const Vec3 v = c->GetComponent<Rigidbody>()->velocity();
        EXPECT_GE(v.y, 1.f);
        EXPECT_LE(v.y, 1.5f);
        const float out = glm::length(Vec3(v.x, 0, v.z));
        EXPECT_GE(out, 2.f - 1e-4f);
        EXPECT_LE(out, 6.f + 1e-4f);
        // The dot product of two unit vectors is 1 only when they point the same way, so an inward
        // throw would give -1.
        EXPECT_NEAR(glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), glm::normalize(flat)), 1, 1e-4f);
    }
    // 359 / 5 degrees apart, in the order they were thrown, wrapping once past 360.
    for (size_t i = 1; i < bearings.size(); ++i) {
        float step = bearings[i] - bearings[i - 1];
        // From 323.1 the next bearing is 34.9: the difference of -288.2 becomes 71.8.
        if (step < 0) step += 360;
        EXPECT_NEAR(step, 71.8f, 1e-2f) << i;
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SpawnPointTest, StartAngleIsDrawnAtRandom) {
    MakeShip(Vec3(0));
    std::vector<float> firsts;
    for (int i = 0; i < 4; ++i) {
        SpawnPoint* sp = MakeSpawnPoint(Vec3(100.f * i, 0, 0), {"T/Gem"});
        Frames(1);
        const std::vector<Object*> gems = Spawned(*sp, "Gem");
        ASSERT_EQ(gems.size(), 5u);
        firsts.push_back(Bearing(gems[0]->transform().position() - sp->transform().position()));
    }
    std::sort(firsts.begin(), firsts.end());
    // Sorted, the last minus the first is the widest spread; a fixed start angle would make it
    // about 0.
    EXPECT_GT(firsts.back() - firsts.front(), 1.f);
}

TEST_F(SpawnPointTest, SpawnsNothingMoreOnceItHoldsTenChildren) {
    // Spawned is the smaller of the attempts and the room left under ten: 6 held leave room for 4
    // of 5 attempts, and 12 held leave none.
    struct Case {
        int held;
        int totalSpawns;
        size_t spawned;
    } cases[] = {{0, 5, 5}, {5, 5, 5}, {6, 5, 4}, {9, 5, 1}, {10, 5, 0}, {12, 5, 0}, {0, 12, 10}};
    MakeShip(Vec3(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.held << " held, " << c.totalSpawns << " attempts");
        SpawnPoint* sp = MakeSpawnPoint(Vec3(0), {"T/Gem"}, c.held);
        sp->totalSpawns = c.totalSpawns;
        Frames(1);
        EXPECT_EQ(Spawned(*sp, "Gem").size(), c.spawned);
        Destroy(&sp->object());
        Frames(1);
    }
}

TEST_F(SpawnPointTest, EmptyEntriesAndNoShipSpawnQuietly) {
    // No ship: the ring stands at the spawn point's own height.
    SpawnPoint* sp = MakeSpawnPoint(Vec3(0, 2, 0), {"", "T/Gem"});
    sp->totalSpawns = 40;
    Frames(1);
    const std::vector<Object*> gems = Spawned(*sp, "Gem");
    EXPECT_GT(gems.size(), 0u);
    // Even 40 attempts stop at ten children.
    EXPECT_LE(gems.size(), 10u);
    for (Object* g : gems) EXPECT_FLOAT_EQ(g->transform().position().y, 2);

    SpawnPoint* none = MakeSpawnPoint(Vec3(0), {});
    SpawnPoint* nothing = MakeSpawnPoint(Vec3(0), {""});
    Frames(1);
    EXPECT_EQ(none->transform().childCount(), 0);
    EXPECT_EQ(nothing->transform().childCount(), 0);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SpawnPointTest, PickupsReturnedToThePoolLeaveRoomForAnotherRing) {
    MakeShip(Vec3(0));
    SpawnPoint* sp = MakeSpawnPoint(Vec3(0), {"T/Gem"});
    sp->totalSpawns = 10;
    Frames(1);
    ASSERT_EQ(sp->transform().childCount(), 10);
    sp->spawn();
    EXPECT_EQ(sp->transform().childCount(), 10);
    // Spawned returns its own list, so the loop is unaffected as each despawn takes a child off
    // the spawn point.
    for (Object* g : Spawned(*sp, "Gem")) GameObjectManager::Despawn(g, 0);
    EXPECT_EQ(sp->transform().childCount(), 0);
    sp->spawn();
    EXPECT_EQ(sp->transform().childCount(), 10);
}

}  // namespace
}  // namespace brisal::testing
