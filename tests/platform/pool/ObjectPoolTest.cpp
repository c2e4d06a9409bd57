// The object pool: reuse of parked instances, activation and placement on spawn, parking on
// despawn, refusals, despawning and destroying everything.

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/pool/ObjectPool.h"

namespace brisal::testing {
namespace {

// Counts the hook calls on one instance, which tells reuse from a fresh copy: a reused instance
// keeps created at 1 while enabled and disabled go on rising.
class LifeCounter : public Component {
public:
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    int created = 0, enabled = 0, disabled = 0;
};

// Gives each test a pool installed on the fixture's engine and one template asset to spawn from.
// The fixture keeps a plain pointer to the pool and never deletes it.
class ObjectPoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The name given here must match the "type" string in the asset below, since the template
        // refers to the component by that name.
        TypeRegistry::Get().Component<LifeCounter>("PoolLifeCounter");
        WriteAsset("Bullets/Bullet", R"({"name": "Bullet", "components": [{"type": "PoolLifeCounter"}],
                                         "children": [{"name": "Trail"}]})");
        pool_ = &InstallPool(engine());
    }
    ObjectPool& pool() { return *pool_; }
    ObjectPool* pool_ = nullptr;
    const Quat kTurned = EulerToQuat(Vec3(0, 90, 0));
};

TEST_F(ObjectPoolTest, DespawnParksAndSpawnReusesTheSameInstance) {
    Object* parent = engine().CreateObject("Bullets");
    // The parent stands 100 units off, so the position check below can tell world from local
    // placement: a spawn at (4, 5, 6) must not end up at (4, 5, 106).
    parent->transform().SetPosition(Vec3(0, 0, 100));
    Object* a = pool().Spawn("Bullets/Bullet", Vec3(1, 2, 3), kTurned);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(pool().IsSpawned(a));
    EXPECT_FALSE(pool().IsInPool(a));
    EXPECT_TRUE(pool().Despawn(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool().IsInPool(a));
    TemplatePool* tp = pool().FindPool("Bullets/Bullet");
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(a->parent(), tp->holder());
    EXPECT_EQ(tp->ParkedCount(), 1);

    Object* b =
        pool().Spawn(TemplateRef("Bullets/Bullet"), Vec3(4, 5, 6), Quat(1, 0, 0, 0), &parent->transform());
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->parent(), parent);
    EXPECT_NEAR(glm::length(b->transform().position() - Vec3(4, 5, 6)), 0.f, 1e-4f);
    auto* counter = b->GetComponent<LifeCounter>();
    EXPECT_EQ(counter->created, 1);
    // Two spawns enabled the instance twice, and the one despawn between them disabled it once.
    EXPECT_EQ(counter->enabled, 2);
    EXPECT_EQ(counter->disabled, 1);
    EXPECT_EQ(tp->ParkedCount(), 0);
    EXPECT_EQ(tp->SpawnedCount(), 1);
    // A second one while the first is out is a new instance.
    Object* c = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    EXPECT_NE(c, a);
    // For unit quaternions a dot product of 1 means the same rotation. The negated quaternion is
    // the same turn but gives -1, so this check also fixes the sign.
    EXPECT_NEAR(glm::dot(c->transform().rotation(), kTurned), 1.f, 1e-4f);
    EXPECT_EQ(c->scene(), engine().scenes().DefaultSceneForNewObjects());
}

TEST_F(ObjectPoolTest, RefusalsAreLogged) {
    Object* plain = engine().CreateObject("Plain");
    EXPECT_FALSE(pool().Despawn(plain));
    EXPECT_TRUE(log_.Contains("ObjectPool: \"Plain\" was not spawned by the pool; despawn refused"));
    // A refused despawn must leave the object as it was, still active.
    EXPECT_TRUE(plain->activeSelf());
    Object* a = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    pool().Despawn(a);
    // A second despawn is refused rather than parking the instance twice, as two parked entries
    // for one object could hand it to two users.
    EXPECT_FALSE(pool().Despawn(a));
    EXPECT_TRUE(log_.Contains("ObjectPool: \"Bullet\" is already parked; despawn refused"));
    EXPECT_FALSE(pool().Despawn(nullptr));
    // Failure to spawn shows as a null result, both for a template that cannot be found and for an
    // empty TemplateRef, so callers have to check it.
    EXPECT_EQ(pool().Spawn("Bullets/Missing", Vec3(0.f), kTurned), nullptr);
    EXPECT_TRUE(
        log_.Contains("ObjectPool: template \"Bullets/Missing\" could not be instantiated; nothing spawned"));
    EXPECT_EQ(pool().Spawn(TemplateRef(), Vec3(0.f), kTurned), nullptr);
}

TEST_F(ObjectPoolTest, DespawnAllAndDestroyAll) {
    Object* a = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    Object* b = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    Object* c = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    // Parking b first gives DespawnAll a mix of parked and spawned instances; the count must come
    // to 3, with b not parked a second time.
    pool().Despawn(b);
    pool().DespawnAll();
    for (Object* o : {a, b, c}) EXPECT_TRUE(pool().IsInPool(o));
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->ParkedCount(), 3);
    // After the frame below the raw pointers dangle, so the test asks these Refs instead, which
    // read as null once their object is gone.
    Ref<Object> ra(a), rb(b);
    Object* d = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    pool().DestroyAll();
    EXPECT_EQ(pool().PoolCount(), 0);
    // The pool forgets its instances at once, but the objects live until the end of the frame, so
    // a and d may still be passed in here.
    EXPECT_FALSE(pool().IsInPool(a));
    EXPECT_FALSE(pool().IsSpawned(d));
    Frames(1);
    EXPECT_FALSE(ra.Get());
    EXPECT_FALSE(rb.Get());
    // The registry starts over.
    Object* e = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pool().PoolCount(), 1);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedOutsideThePoolIsForgotten) {
    Object* a = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    Destroy(a);
    Frames(1);
    Object* b = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    ASSERT_NE(b, nullptr);
    // The entry of the destroyed instance must be passed over here: b alone ends up parked, and
    // nothing is left counted as spawned.
    pool().DespawnAll();
    EXPECT_TRUE(pool().IsInPool(b));
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->ParkedCount(), 1);
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->SpawnedCount(), 0);
}

// Pickups spawned under a chunk die with it; over a long run the pool must not keep listing them.
TEST_F(ObjectPoolTest, InstancesDestroyedWithTheirParentDoNotPileUpInTheHandedOutList) {
    Object* survivor = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    for (int round = 0; round < 50; ++round) {
        Object* chunk = engine().CreateObject("Chunk");
        for (int i = 0; i < 10; ++i) pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned, &chunk->transform());
        // The ten instances go down with their parent and never pass through Despawn, so the pool
        // has to notice by itself that they are dead.
        Destroy(chunk);
        Frames(1);
    }
    TemplatePool* tp = pool().FindPool("Bullets/Bullet");
    // Of 501 instances handed out one is alive. Some dead entries may linger, but the count must
    // stay at 74 or below however many rounds have run.
    EXPECT_LE(tp->SpawnedCount(), 64 + 10);
    EXPECT_TRUE(pool().IsSpawned(survivor));
    pool().DespawnAll();
    EXPECT_TRUE(pool().IsInPool(survivor));
    EXPECT_EQ(tp->SpawnedCount(), 0);
}

TEST_F(ObjectPoolTest, PrewarmParksInstancesAheadOfUse) {
    pool().Prewarm("Bullets/Bullet", 4);
    TemplatePool* tp = pool().FindPool("Bullets/Bullet");
    EXPECT_EQ(tp->ParkedCount(), 4);
    // Taken after the prewarm, so an equal count at the end proves that the four spawns used
    // parked instances and created no object.
    const int before = engine().ObjectCount();
    for (int i = 0; i < 4; ++i) pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    EXPECT_EQ(engine().ObjectCount(), before);
}

TEST_F(ObjectPoolTest, APrewarmedPoolSaysOnceThatFlightOutgrewIt) {
    pool().Prewarm("Bullets/Bullet", 2);
    const std::string line =
        "ObjectPool: \"Bullets/Bullet\" outgrew its 2 prewarmed instances; making more as they are needed";
    for (int i = 0; i < 2; ++i) pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    EXPECT_EQ(log_.Count(line), 0);
    // Each of these three spawns finds nothing parked and makes an instance, yet the line is
    // logged once. The total made is then 2 prewarmed + 3 = 5.
    for (int i = 0; i < 3; ++i) pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    EXPECT_EQ(log_.Count(line), 1);
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->MadeCount(), 5);
    pool().DestroyAll();
    EXPECT_TRUE(log_.Contains("ObjectPool: \"Bullets/Bullet\" made 5 instances, 2 prewarmed"));
}

// A kept template ref notes its pool; once the registry is emptied, the note must not lead to the
// pool that went with it.
TEST_F(ObjectPoolTest, AKeptTemplateRefFindsTheNewPoolAfterDestroyAll) {
    const TemplateRef bullet("Bullets/Bullet");
    Object* a = pool().Spawn(bullet, Vec3(0.f), kTurned);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool().Spawn(bullet, Vec3(0.f), kTurned)->name(), "Bullet");
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->SpawnedCount(), 2);
    pool().DestroyAll();
    Frames(1);
    Object* b = pool().Spawn(bullet, Vec3(1, 0, 0), kTurned);
    ASSERT_NE(b, nullptr);
    // Looked up again because the earlier pool went with DestroyAll. A count of 1 shows that b was
    // entered in the new pool and that the two earlier spawns are not carried over.
    TemplatePool* tp = pool().FindPool("Bullets/Bullet");
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->SpawnedCount(), 1);
    EXPECT_TRUE(pool().Despawn(b));
    EXPECT_EQ(tp->ParkedCount(), 1);
    // A copy carries the note and lands in the same pool.
    const TemplateRef copy = bullet;
    EXPECT_EQ(pool().Spawn(copy, Vec3(0.f), kTurned), b);
}

// Instances know their entry by index: objects of another engine, or made after an instance at
// the same slot was destroyed, are never taken for one of ours.
TEST_F(ObjectPoolTest, OnlyTheInstanceItselfAnswersForItsEntry) {
    Object* a = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    Destroy(a);
    Frames(1);
    Object* stranger = engine().CreateObject("Stranger");
    // The stranger is created after the destroyed instance is gone and may take over its slot, so
    // a matching index alone must not make it pass for a pooled object.
    EXPECT_FALSE(pool().IsSpawned(stranger));
    EXPECT_FALSE(pool().Despawn(stranger));
    // The freed entry goes to the next instance made, which is then the only one it answers for.
    Object* b = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    Object* c = pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned);
    EXPECT_TRUE(pool().Despawn(b));
    EXPECT_TRUE(pool().IsInPool(b));
    EXPECT_TRUE(pool().IsSpawned(c));
    EXPECT_EQ(pool().Spawn("Bullets/Bullet", Vec3(0.f), kTurned), b);
}

// A disable hook that spawns from the same pool while its instance is being parked.
class SpawnsOnDisable : public Component {
public:
    void OnDisable() override {
        if (!armed) return;
        // Cleared before the spawning starts, so the burst happens once, and later disables of
        // this instance do nothing.
        armed = false;
        for (int i = 0; i < 300; ++i)
            spawned.push_back(Pool().Spawn("Bullets/Bullet", Vec3(0.f), Quat(1, 0, 0, 0)));
    }
    bool armed = false;
    std::vector<Object*> spawned;
};

TEST_F(ObjectPoolTest, ADisableHookThatSpawnsDoesNotGetItsOwnInstanceBack) {
    TypeRegistry::Get().Component<SpawnsOnDisable>("PoolSpawnsOnDisable");
    WriteAsset("Bullets/Spawner", R"({"name": "Spawner", "components": [{"type": "PoolSpawnsOnDisable"}]})");
    pool().Prewarm("Bullets/Bullet", 1);
    Object* spawner = pool().Spawn("Bullets/Spawner", Vec3(0.f), kTurned);
    auto* hook = spawner->GetComponent<SpawnsOnDisable>();
    // Armed only after the spawn, so that the Despawn below is what sets off the hook, in the
    // middle of parking the spawner.
    hook->armed = true;
    EXPECT_TRUE(pool().Despawn(spawner));  // its hook makes enough bullets to grow the table
    EXPECT_TRUE(pool().IsInPool(spawner));
    EXPECT_EQ(spawner->parent(), pool().FindPool("Bullets/Spawner")->holder());
    for (Object* o : hook->spawned) EXPECT_TRUE(pool().IsSpawned(o));
    // One prewarmed bullet plus 299 new ones: the hook's spawns are all counted although they ran
    // inside another despawn.
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->SpawnedCount(), 300);
}

TEST_F(ObjectPoolTest, PrewarmCountsOutsideTheLimitAreBounded) {
    pool().Prewarm("Bullets/Bullet", -3);
    // A negative count is ignored altogether and does not even create the pool, while one above
    // the limit is cut down to the limit and logged.
    EXPECT_EQ(pool().FindPool("Bullets/Bullet"), nullptr);
    pool().Prewarm("Bullets/Bullet", ObjectPool::kMaxPrewarm + 1);
    EXPECT_EQ(pool().FindPool("Bullets/Bullet")->ParkedCount(), ObjectPool::kMaxPrewarm);
    EXPECT_TRUE(log_.ContainsSubstring("is more than 1024"));
}

}  // namespace
}  // namespace brisal::testing
