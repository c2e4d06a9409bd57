/*
 * Exercises pooled instances through their whole life: spawned from a template, parked at once or
 * after a delay, and handed out again. The fixture writes a small template to a temporary
 * directory, adds the save component and initialises the manager before each test. Tests then move
 * time on with Frames, giving a number of frames and a step in seconds, and compare the manager's
 * register with the object's active flag. Steps of 0.25 s add up exactly in binary, so whole and
 * half-second delays fall due on a known frame. Refused calls show up as warnings in the captured
 * log, which is why several tests count them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameFixture.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/pool/ObjectPool.h"
#include "shared/GameObjectManager.h"
#include "ship/SlowMotion.h"

namespace brisal::testing {
namespace {

class GameObjectManagerTest : public GameTest {
protected:
    // Set in the constructor, so the directory is already known when SetUp hands over to
    // GameTest::SetUp.
    GameObjectManagerTest() { assetDir_ = MakeTempDir("brisal-pool-assets-"); }
    ~GameObjectManagerTest() override { std::filesystem::remove_all(assetDir_); }

    void SetUp() override {
        GameTest::SetUp();
        // The sound source sits on a child, not on the root, so muting it on spawn means looking
        // through the whole instance.
        WriteAsset("Fx/Spark", R"({"name": "Spark", "children": [
            {"name": "Sound", "components": [{"type": "AudioSource"}]}]})");
        saves_ = engine().CreateObject("Saves")->AddComponent<SaveDataManager>();
        GameObjectManager::Initialise();
    }
    // Writes a template under its pool path: "Fx/Spark" becomes Fx/Spark.json, with the folder
    // made if needed. The stream is a temporary, closed at the end of its statement, so the file
    // is complete before anything spawns from it.
    void WriteAsset(const std::string& path, const std::string& text) {
        const auto file = std::filesystem::path(assetDir_) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    Object* SpawnSpark() {
        return GameObjectManager::Spawn(TemplateRef("Fx/Spark"), Vec3(0), Quat(1, 0, 0, 0));
    }
    // Counts from the last log_.Clear(), or from the start of the test if there was none.
    int Warnings() const { return log_.CountLevel(LogLevel::Warning); }

    SaveDataManager* saves_ = nullptr;
};

TEST_F(GameObjectManagerTest, DelayedDespawnRunsOutOnTheFrameClock) {
    // Slow motion slows the world, not the pool's delays.
    SlowMotion* slow = engine().CreateObject("SlowMotion")->AddComponent<SlowMotion>();
    slow->isActive = true;
    slow->playerSpeedMod = slow->slowMoPlayerSpeed;
    slow->gameSpeedMod = slow->slowMoGameSpeed;
    Object* x = SpawnSpark();
    ASSERT_NE(x, nullptr);
    GameObjectManager::Despawn(x, 1);
    EXPECT_TRUE(GameObjectManager::HasDelayedDespawn(x));
    // Three steps make 0.75 s of the 1 s delay, and the fourth reaches it exactly. If the delay
    // ran on slowed time, the instance would still be waiting after the fourth.
    Frames(3, 0.25f);
    EXPECT_FALSE(GameObjectManager::IsInPool(x));
    EXPECT_TRUE(x->activeSelf());
    Frames(1, 0.25f);
    EXPECT_TRUE(GameObjectManager::IsInPool(x));
    EXPECT_FALSE(x->activeSelf());
    EXPECT_EQ(GameObjectManager::DelayedCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

// Parks another pooled instance when it is itself parked, as an effect that takes its trail with it.
class ParksPartnerOnDisable : public Component {
public:
    Ref<Object> partner;
    void OnDisable() override {
        // The pool check leaves alone a partner that was parked earlier in the same frame, since a
        // second despawn would log a warning. A partner still waiting is parked at once, and its
        // wait is cancelled in the middle of the manager's walk.
        if (Object* p = partner.Get(); p && !GameObjectManager::IsInPool(p)) GameObjectManager::Despawn(p, 0);
    }
};

// What the frame's walk over the waiting despawns guarantees, whatever order it walks in: every
// despawn due in the frame happens in that frame, none happens twice, and one not yet due waits.
// A walk that erased records while counting up would skip the record after each one it parked.
TEST_F(GameObjectManagerTest, EveryDespawnDueInAFrameHappensInThatFrameAndOnlyOnce) {
    struct Case {
        const char* name;
        std::vector<float> delays;     // in the order the despawns were asked for; 9 never falls due
        // Both are positions in delays; -1 means that the row links no instances.
        int parker = -1, parked = -1;  // parking the one parks the other (walked before or after it)
    };
    // In ADueOneParksALaterOneThatWaits, instances 1 and 3 fall due and 1 takes 2 with it. Three
    // are then parked, and only instance 0 still waits.
    const Case cases[] = {
        {"ThreeDueTogether", {0.1f, 0.1f, 0.1f}},
        {"DueInRisingOrder", {0.05f, 0.1f, 0.2f, 0.24f}},
        {"DueInFallingOrder", {0.24f, 0.2f, 0.1f, 0.05f}},
        {"DueBetweenOnesThatWait", {0.1f, 9, 0.1f, 9, 0.1f, 0.1f}},
        {"ADueOneParksTheNextDueOne", {0.1f, 0.1f, 0.1f, 9}, 1, 2},
        {"ADueOneParksThePreviousDueOne", {0.1f, 0.1f, 0.1f, 9}, 2, 1},
        {"ADueOneParksALaterOneThatWaits", {9, 0.1f, 9, 0.1f}, 1, 2},
        {"ADueOneParksAnEarlierOneThatWaits", {9, 0.1f, 9, 0.1f}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        std::vector<Object*> sparks;
        // All are spawned before any is despawned, so no instance can come back out of the pool
        // and appear twice in the list.
        for (size_t i = 0; i < c.delays.size(); ++i) sparks.push_back(SpawnSpark());
        ParksPartnerOnDisable* link = nullptr;
        if (c.parker >= 0) {
            link = sparks[size_t(c.parker)]->AddComponent<ParksPartnerOnDisable>();
            link->partner = Ref<Object>(sparks[size_t(c.parked)]);
        }
        for (size_t i = 0; i < sparks.size(); ++i) GameObjectManager::Despawn(sparks[i], c.delays[i]);
        // Instances left over from earlier rows may still be parked, so only the growth during the
        // coming frame is compared.
        const int parkedBefore = GameObjectManager::ParkedCount();

        // A single step of 0.25 s passes the longest short delay in the table, 0.24 s, and falls
        // far short of 9 s.
        Frames(1, 0.25f);
        int expectedParked = 0;
        for (size_t i = 0; i < sparks.size(); ++i) {
            // A partner is expected to go early only if the one that parks it falls due itself.
            // The limit of 1 separates the short delays from the 9s.
            const bool partnered = c.parker >= 0 && i == size_t(c.parked) && c.delays[size_t(c.parker)] < 1;
            const bool due = c.delays[i] < 1 || partnered;
            expectedParked += due ? 1 : 0;
            EXPECT_EQ(GameObjectManager::IsInPool(sparks[i]), due) << "instance " << i;
            EXPECT_EQ(sparks[i]->activeSelf(), !due) << "instance " << i;
            EXPECT_EQ(GameObjectManager::HasDelayedDespawn(sparks[i]), !due) << "instance " << i;
        }
        // Each parked once: a second despawn of a parked instance would be refused with a warning,
        // and would park it twice.
        EXPECT_EQ(GameObjectManager::ParkedCount() - parkedBefore, expectedParked);
        // The instances not parked must each still have their waiting record, so none was dropped
        // during the walk.
        EXPECT_EQ(GameObjectManager::DelayedCount(), static_cast<int>(sparks.size()) - expectedParked);
        EXPECT_EQ(Warnings(), 0) << (log_.Lines().empty() ? "" : log_.Lines().back().text);
        // Despawning with no delay also cancels the wait, so the next row begins with no records
        // left over.
        for (Object* x : sparks)
            if (!GameObjectManager::IsInPool(x)) GameObjectManager::Despawn(x, 0);
        // The component stays on the parked instance, which a later row may spawn again. Without
        // clearing the link, it would park an instance that row did not pair with it.
        if (link) link->partner = {};
        ASSERT_EQ(GameObjectManager::DelayedCount(), 0);
    }
}

TEST_F(GameObjectManagerTest, ImmediateDespawnCancelsAWaitingOne) {
    Object* x = SpawnSpark();
    GameObjectManager::Despawn(x, 2);
    // Half a second of the 2 s has run when the immediate despawn comes.
    Frames(2, 0.25f);
    GameObjectManager::Despawn(x, 0);
    EXPECT_TRUE(GameObjectManager::IsInPool(x));
    EXPECT_FALSE(GameObjectManager::HasDelayedDespawn(x));
    EXPECT_EQ(GameObjectManager::DelayedCount(), 0);
    // Handed out again before the old delay would have run out: the old despawn is gone for good.
    Object* again = SpawnSpark();
    EXPECT_EQ(again, x);
    // Twelve steps are 3 s, well past the 1.5 s the cancelled delay had left.
    Frames(12, 0.25f);
    EXPECT_FALSE(GameObjectManager::IsInPool(x));
    EXPECT_TRUE(x->activeSelf());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(GameObjectManagerTest, ASecondDelayedDespawnIsRefusedAndTheFirstStands) {
    Object* x = SpawnSpark();
    GameObjectManager::Despawn(x, 2);
    GameObjectManager::Despawn(x, 0.5f);
    EXPECT_TRUE(log_.Contains("Trying to delay despawn an object already in a delayed despawn: Spark"));
    // Seven steps are 1.75 s: past the refused 0.5 s but short of the first 2 s, which the next
    // step reaches. The second request therefore neither replaces nor shortens the first.
    Frames(7, 0.25f);
    EXPECT_FALSE(GameObjectManager::IsInPool(x));
    Frames(1, 0.25f);
    EXPECT_TRUE(GameObjectManager::IsInPool(x));
}

TEST_F(GameObjectManagerTest, RefusalsOfParkedAndUnpooledObjects) {
    Object* x = SpawnSpark();
    // Parked here so that the first two rows meet an instance already in the pool.
    GameObjectManager::Despawn(x, 0);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* warning;
    } cases[] = {
        {"again", [&] { GameObjectManager::Despawn(x, 0); },
         "Tried to despawn an object that was already despawned: Spark"},
        {"again, delayed", [&] { GameObjectManager::Despawn(x, 3); },
         "Tried to despawn an object that was already despawned: Spark"},
        {"never pooled", [&] { GameObjectManager::Despawn(engine().CreateObject("Plain"), 0); },
         "Tried to despawn an object that wasnt pooled: Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        c.call();
        EXPECT_TRUE(log_.Contains(c.warning));
        // Exactly one warning, so a refusal is not reported twice on its way through the manager.
        EXPECT_EQ(Warnings(), 1);
    }
    // A refused object is left as it was, still active.
    EXPECT_TRUE(engine().Find("Plain")->activeSelf());

    log_.Clear();
    // TryDespawn turns down a parked instance by its return value alone. The log stays empty, so
    // it suits a caller that does not know whether the instance is already back.
    EXPECT_FALSE(GameObjectManager::TryDespawn(x, 0));
    Object* y = SpawnSpark();
    EXPECT_TRUE(GameObjectManager::TryDespawn(y, 0));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(GameObjectManagerTest, DespawnNextFrameWaitsOneFrameThenHandsOverItsDelay) {
    Object* x = SpawnSpark();
    Object* y = SpawnSpark();
    GameObjectManager::DespawnNextFrame(x, 0);
    GameObjectManager::DespawnNextFrame(y, 0.5f);
    EXPECT_FALSE(GameObjectManager::IsInPool(x));
    // The first frame parks x, whose delay is 0, and turns y's request into an ordinary delayed
    // despawn of 0.5 s. Two more steps of 0.25 s finish that one.
    Frames(1, 0.25f);
    EXPECT_TRUE(GameObjectManager::IsInPool(x));
    EXPECT_TRUE(GameObjectManager::HasDelayedDespawn(y));
    Frames(2, 0.25f);
    EXPECT_TRUE(GameObjectManager::IsInPool(y));
}

TEST_F(GameObjectManagerTest, SoundSourcesFollowTheSoundEffectsSettingAlsoOnReuse) {
    SaveDataManager::SetSFXEnabled(false);
    Object* x = SpawnSpark();
    AudioSource* source = x->GetComponentInChildren<AudioSource>(true);
    EXPECT_TRUE(source->mute);
    GameObjectManager::Despawn(x, 0);

    SaveDataManager::SetSFXEnabled(true);
    // The same instance comes back with its source still muted from the first use, so the mute has
    // to be set on each spawn, not only when the instance is created.
    ASSERT_EQ(SpawnSpark(), x);
    EXPECT_FALSE(source->mute);
}

TEST_F(GameObjectManagerTest, DestroyAllCachesEmptiesTheRegisterAndThePools) {
    Object* x = SpawnSpark();
    SpawnSpark();
    GameObjectManager::Despawn(x, 0);
    // The spawn inside takes x back out of the pool, so the 5 s wait is put on x. The other
    // instance is simply live.
    GameObjectManager::Despawn(SpawnSpark(), 5);
    GameObjectManager::DestroyAllCaches();
    EXPECT_EQ(GameObjectManager::PooledCount(), 0);
    EXPECT_EQ(GameObjectManager::ParkedCount(), 0);
    EXPECT_EQ(GameObjectManager::DelayedCount(), 0);
    EXPECT_EQ(Pool().PoolCount(), 0);
    // Steps a frame to let the destruction go through before looking for the objects by name.
    Frames(1);
    EXPECT_EQ(engine().Find("Spark"), nullptr);
}

TEST_F(GameObjectManagerTest, AnInstanceDestroyedWithItsParentLeavesNoStaleEntry) {
    Object* parent = engine().CreateObject("Chunk");
    Object* x =
        GameObjectManager::Spawn(TemplateRef("Fx/Spark"), Vec3(0), Quat(1, 0, 0, 0), &parent->transform());
    GameObjectManager::Despawn(x, 2);
    Destroy(parent);
    Frames(1);
    Object* fresh = engine().CreateObject("Fresh");  // may reuse the freed address
    EXPECT_FALSE(GameObjectManager::IsPooled(fresh));
    EXPECT_FALSE(GameObjectManager::HasDelayedDespawn(fresh));
    // 200 steps of 0.02 s are 4 s, twice the delay. A record left behind would have fallen due in
    // that time, on an object that no longer exists.
    Frames(200, 0.02f);
    EXPECT_EQ(GameObjectManager::DelayedCount(), 0);
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(GameObjectManagerTest, InstancesUnderAnObjectAboutToGoReturnToThePool) {
    // The tree is chunk, holder, coin, inner, with waiting directly under chunk. It covers an
    // instance below a plain object, one pooled inside another, and one with a despawn pending.
    Object* chunk = engine().CreateObject("Chunk");
    Object* holder = engine().CreateObject("SpawnPoint", &chunk->transform());
    Object* coin =
        GameObjectManager::Spawn(TemplateRef("Fx/Spark"), Vec3(0), Quat(1, 0, 0, 0), &holder->transform());
    WriteAsset("Fx/Glow", R"({"name": "Glow"})");
    Object* inner =
        GameObjectManager::Spawn(TemplateRef("Fx/Glow"), Vec3(0), Quat(1, 0, 0, 0), &coin->transform());
    ASSERT_NE(inner, nullptr);
    Object* waiting =
        GameObjectManager::Spawn(TemplateRef("Fx/Spark"), Vec3(0), Quat(1, 0, 0, 0), &chunk->transform());
    GameObjectManager::Despawn(waiting, 5);
    Object* elsewhere = SpawnSpark();
    // Has to come before Destroy, which would take the instances down together with the chunk.
    GameObjectManager::ReturnPooledUnder(*chunk);
    EXPECT_TRUE(GameObjectManager::IsInPool(coin));
    EXPECT_TRUE(GameObjectManager::IsInPool(waiting));
    EXPECT_FALSE(GameObjectManager::HasDelayedDespawn(waiting));
    // Only the outer instance is detached and parked. The inner one stays attached to it and is
    // not returned to its own pool separately.
    EXPECT_EQ(&inner->transform().parent()->object(), coin);  // went back with its parent
    EXPECT_FALSE(GameObjectManager::IsInPool(elsewhere));
    Destroy(chunk);
    Frames(1);
    // Nothing the pool holds went with the chunk: spawning again reuses the parked ones.
    const int objects = engine().ObjectCount();
    // The two parked sparks, coin and waiting, serve these two spawns, so the engine's object
    // count does not grow. A third spawn would have to create a new instance.
    EXPECT_NE(SpawnSpark(), nullptr);
    EXPECT_NE(SpawnSpark(), nullptr);
    EXPECT_EQ(engine().ObjectCount(), objects);
    EXPECT_EQ(Warnings(), 0);
}

// Notes the order in which the pool parks instances.
class ParkOrder : public Component {
public:
    // Points at a list owned by the test; while it is null, parking is not noted.
    std::vector<Object*>* order = nullptr;
    void OnDisable() override {
        // Parking makes an instance inactive, which triggers this call, so the order of the
        // entries is the order of parking.
        if (order) order->push_back(&object());
    }
};

// The pool hands parked instances out again last-in first-out, so the order of these returns is
// the order of later spawns: it follows the tree, never the instances' addresses, or two runs
// with one seed would part.
TEST_F(GameObjectManagerTest, InstancesUnderAnObjectReturnInTheOrderOfItsTree) {
    Object* chunk = engine().CreateObject("Chunk");
    std::vector<Object*> sparks;
    std::vector<Object*> parked;
    for (int i = 0; i < 12; ++i) {
        Object* spark =
            GameObjectManager::Spawn(TemplateRef("Fx/Spark"), Vec3(0), Quat(1, 0, 0, 0), &chunk->transform());
        ASSERT_NE(spark, nullptr);
        spark->AddComponent<ParkOrder>()->order = &parked;
        sparks.push_back(spark);
    }
    // Even ones first, then odd ones: the tree matches neither the order of creation nor its reverse.
    std::vector<Object*> tree;
    // Gives 0, 2, 4, 6, 8, 10, 1, 3, 5, 7, 9, 11.
    for (int start : {0, 1})
        for (size_t i = static_cast<size_t>(start); i < sparks.size(); i += 2) tree.push_back(sparks[i]);
    for (Object* spark : tree) {
        spark->transform().SetParent(nullptr);  // off and on again: to the end of the chunk's children
        spark->transform().SetParent(&chunk->transform());
    }
    GameObjectManager::ReturnPooledUnder(*chunk);
    // Comparing the whole lists checks the count as well as the order: each of the twelve is
    // parked exactly once.
    EXPECT_EQ(parked, tree);
}

TEST_F(GameObjectManagerTest, PrewarmFillsEachListedPoolAndSkipsEntriesWithoutATemplate) {
    // The second entry has an empty template reference. It is reported and passed over, and the
    // first entry's pool is still filled.
    GameObjectManager::Prewarm({{TemplateRef("Fx/Spark"), 3}, {TemplateRef(), 2}});
    ASSERT_NE(Pool().FindPool("Fx/Spark"), nullptr);
    EXPECT_EQ(Pool().FindPool("Fx/Spark")->ParkedCount(), 3);
    EXPECT_TRUE(log_.ContainsSubstring("names no template"));
    const int objects = engine().ObjectCount();
    // Three spawns use up exactly the three prewarmed instances, so no new object may be created.
    for (int i = 0; i < 3; ++i) SpawnSpark();
    EXPECT_EQ(engine().ObjectCount(), objects);
}

TEST_F(GameObjectManagerTest, InitialiseMakesOneManagerKeptAcrossLoads) {
    GameObjectManager* first = GameObjectManager::singleton();
    ASSERT_NE(first, nullptr);
    // SetUp has already initialised the manager, so this is a second call and has to leave the
    // first one in place.
    GameObjectManager::Initialise();
    EXPECT_EQ(GameObjectManager::singleton(), first);
    EXPECT_EQ(engine().FindObjectsOfType<GameObjectManager>().size(), 1u);
    // No scene is loaded in this test. Being in the kept scene is what lets the manager outlast a
    // load.
    EXPECT_EQ(first->object().scene(), engine().scenes().KeptScene());
}

}  // namespace
}  // namespace brisal::testing
