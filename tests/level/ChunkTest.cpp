#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFixture.h"
#include "level/Chunk.h"
#include "level/ChunkMonitor.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "ship/FollowCamera.h"

namespace brisal::testing {
namespace {

class ChunkTest : public LevelTest {
protected:
    Chunk* PlaceChunk(float z) {
        Object* o = Instantiate("T/Chunk", Vec3(0, 0, z), Quat(1, 0, 0, 0));
        return o ? o->GetComponent<Chunk>() : nullptr;
    }
    static bool Shown(const Chunk& c) {
        const MeshRenderer* r = c.object().GetComponentInChildren<MeshRenderer>(true);
        return r->enabled() && r->castShadows && r->receiveShadows;
    }
    static bool Hidden(const Chunk& c) {
        const MeshRenderer* r = c.object().GetComponentInChildren<MeshRenderer>(true);
        return !r->enabled() && !r->castShadows && !r->receiveShadows;
    }
};

TEST_F(ChunkTest, StartsHiddenWithItsRespawnPointOff) {
    WriteChunk("T/Chunk", 10);
    Chunk* c = PlaceChunk(0);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isInFrustum());
    EXPECT_TRUE(Hidden(*c));
    ASSERT_TRUE(c->respawnPoint);
    EXPECT_FALSE(c->respawnPoint->activeSelf());
    EXPECT_EQ(FindWithTag("RespawnPoint"), nullptr);
}

TEST_F(ChunkTest, ViewStateFollowsTheCameraAndOnlyVisibleChunksOfferRespawnPoints) {
    WriteChunk("T/Chunk", 10);
    Object* cam = MakeCamera(Vec3(0, 5, -10));
    cam->AddComponent<FollowCamera>()->moveSpeed = 0;
    struct Case {
        float z;
        bool inView;
    } cases[] = {{0, true}, {40, true}, {-30, false}, {200, false}};
    std::vector<Chunk*> chunks;
    for (const Case& c : cases) chunks.push_back(PlaceChunk(c.z));
    Frames(3, 0.02f);
    std::vector<Object*> offered = engine().FindAllWithTag("RespawnPoint");
    for (size_t i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE(cases[i].z);
        const Chunk& c = *chunks[i];
        EXPECT_EQ(c.isInFrustum(), cases[i].inView);
        EXPECT_TRUE(cases[i].inView ? Shown(c) : Hidden(c));
        EXPECT_EQ(c.respawnPoint->activeSelf(), cases[i].inView);
        const bool isOffered = std::ranges::count(offered, c.respawnPoint.Get()) == 1;
        EXPECT_EQ(isOffered, cases[i].inView);
    }

    // The camera flies on: the chunks it passed hide again.
    cam->transform().SetPosition(Vec3(0, 5, 150));
    Frames(2, 0.02f);
    EXPECT_TRUE(Hidden(*chunks[0]));
    EXPECT_FALSE(chunks[0]->respawnPoint->activeSelf());
    EXPECT_TRUE(Shown(*chunks[3]));
    EXPECT_TRUE(chunks[3]->respawnPoint->activeSelf());
}

// Stands in for the ship's first set-up: made after the generator, it starts right after it, in
// the same start pass, before any chunk has had a frame, and counts the respawn points on offer.
struct RespawnPointProbe : Component {
    int offered = -1;
    void OnStart() override {
        offered = static_cast<int>(Engine::Get().FindAllWithTag("RespawnPoint").size());
    }
};

TEST_F(ChunkTest, ChunksTestTheViewWhenTheyAreMadeSoTheFirstSetupFindsRespawnPoints) {
    WriteStandardLevel();
    Object* cam = MakeCamera(Vec3(0, 5, -10));
    cam->AddComponent<FollowCamera>()->moveSpeed = 0;
    MakeShip(Vec3(0));
    LevelGenerator* gen = StartGenerator();
    ASSERT_NE(gen, nullptr);
    RespawnPointProbe* probe = engine().CreateObject("Probe")->AddComponent<RespawnPointProbe>();
    Frames(1, 0.02f);
    const Segment* segment = gen->currentSegment.Get();
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(ChunkCount(*segment), 12);
    int shown = 0;
    for (Transform* child : segment->transform().children()) {
        const Chunk& c = *child->object().GetComponent<Chunk>();
        SCOPED_TRACE(child->object().name());
        const float nearEnd = c.object().GetComponent<Collider>()->bounds().min.z;
        const bool inView = nearEnd < cam->transform().position().z + 100;  // the camera's far plane
        EXPECT_EQ(c.isInFrustum(), inView);
        EXPECT_EQ(c.respawnPoint->activeSelf(), inView);
        shown += inView ? 1 : 0;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 12);
    EXPECT_EQ(probe->offered, shown);
}

// Made in view, a chunk shows itself at once; made out of view it stays hidden.
TEST_F(ChunkTest, AChunkTestsTheViewWhenItIsMade) {
    WriteChunk("T/Chunk", 10);
    Object* cam = MakeCamera(Vec3(0, 5, -10));
    cam->AddComponent<FollowCamera>()->moveSpeed = 0;
    Chunk* near = PlaceChunk(0);
    Chunk* far = PlaceChunk(300);
    EXPECT_TRUE(near->isInFrustum());
    EXPECT_TRUE(Shown(*near));
    EXPECT_TRUE(near->respawnPoint->activeSelf());
    EXPECT_FALSE(far->isInFrustum());
    EXPECT_TRUE(Hidden(*far));
    EXPECT_FALSE(far->respawnPoint->activeSelf());
}

TEST_F(ChunkTest, SettingTheSameViewStateTwiceChangesNothing) {
    WriteChunk("T/Chunk", 10);
    Chunk* c = PlaceChunk(0);
    MeshRenderer* r = c->object().GetComponentInChildren<MeshRenderer>(true);
    c->SetViewState(true);
    r->castShadows = false;  // someone else's choice while in view stands
    c->SetViewState(true);
    EXPECT_FALSE(r->castShadows);
    EXPECT_TRUE(r->enabled());
}

// A zapper rack that flies on with the ship leaves its chunk; the chunk going out of view must
// not hide it.
TEST_F(ChunkTest, APartThatLeftTheChunkIsNotHiddenWithIt) {
    WriteChunk("T/Chunk", 10);
    Chunk* c = PlaceChunk(0);
    c->SetViewState(true);
    MeshRenderer* r = c->object().GetComponentInChildren<MeshRenderer>(true);
    r->transform().SetParent(nullptr, true);
    c->SetViewState(false);
    EXPECT_TRUE(r->enabled());
}

class ChunkMonitorTest : public LevelTest {};

TEST_F(ChunkMonitorTest, WarnsOfSlowChunksOnlyOnceSixteenHaveBeenTimed) {
    using Monitor = Segment::ChunkMonitor;
    Monitor::Reset();
    for (int i = 0; i < 15; ++i) Monitor::Record("Quick", 50);
    EXPECT_EQ(Monitor::average(), -1);
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);

    Monitor::Record("Quick", 1);  // fills the ring: the average is known from now on
    EXPECT_FLOAT_EQ(Monitor::average(), (15 * 50 + 1) / 16.f);
    EXPECT_EQ(Monitor::cacheIndex(), 0);
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);

    Monitor::Record("Slow", 100);  // overwrites slot 0
    EXPECT_EQ(Monitor::chunkAt(0), "Slow");
    EXPECT_TRUE(log_.Contains("Chunk: Slow took 100ms to instantiate. Avg is 50.0625ms"));
    Monitor::Record("Quick", 50);  // below the average: quiet
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 1);
}

// Most chunks are made in under a millisecond and are timed as 0: a 0 in the ring's last slot must
// neither hold the average back nor freeze an old one.
TEST_F(ChunkMonitorTest, ChunksTimedAtZeroStillCountTowardsTheAverage) {
    using Monitor = Segment::ChunkMonitor;
    Monitor::Reset();
    for (int i = 0; i < 15; ++i) Monitor::Record("Quick", 2);
    Monitor::Record("Instant", 0);
    EXPECT_FLOAT_EQ(Monitor::average(), 30 / 16.f);
    Monitor::Record("Slow", 40);
    EXPECT_TRUE(log_.Contains("Chunk: Slow took 40ms to instantiate. Avg is 4.25ms"));

    // A run of instant chunks empties the ring; the average follows it down.
    for (int i = 0; i < 16; ++i) Monitor::Record("Instant", 0);
    EXPECT_EQ(Monitor::cacheIndex(), 1);
    EXPECT_FLOAT_EQ(Monitor::average(), 0);
    log_.Clear();
    Monitor::Record("Slow", 3);
    EXPECT_FLOAT_EQ(Monitor::average(), 3 / 16.f);
    EXPECT_TRUE(log_.Contains("Chunk: Slow took 3ms to instantiate. Avg is 0.1875ms"));
}

TEST_F(ChunkMonitorTest, EveryPlacedChunkIsTimed) {
    Segment::ChunkMonitor::Reset();
    WriteStandardLevel();
    MakeShip(Vec3(0));
    StartGenerator();
    Frames(1);
    EXPECT_EQ(Segment::ChunkMonitor::cacheIndex(), 12);
    EXPECT_EQ(Segment::ChunkMonitor::chunkAt(0), "Start");
    EXPECT_EQ(Segment::ChunkMonitor::chunkAt(11), "End");
}

}  // namespace
}  // namespace brisal::testing
