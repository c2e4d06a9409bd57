#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/ChunkStock.h"

namespace brisal::testing {
namespace {

class ChunkStockTest : public LevelTest {};

// Where each chunk of the level was laid, in order, over the first segments.
struct Laid {
    std::string name;
    Vec3 at;
    bool operator==(const Laid&) const = default;
};

std::vector<Laid> Corridor(const LevelGenerator& gen) {
    std::vector<Laid> out;
    for (const auto& s : gen.activeSegments)
        for (Transform* c : s->transform().children()) out.push_back({c->object().name(), c->position()});
    return out;
}

// The stock changes when a chunk is built, never what is laid, where, or the random draws that
// follow (the same seed flies the same corridor).
TEST_F(ChunkStockTest, TheCorridorIsTheSameWithOrWithoutChunksBuiltAhead) {
    std::vector<Laid> corridors[2];
    float nextDraw[2] = {};
    for (int ahead : {0, 2}) {
        SCOPED_TRACE(ahead);
        Fresh();
        WriteStandardLevel(6);
        WriteChunk("T/Mid30", 30);
        WriteSegment("T/Other", "T/Start", {"T/Mid30", "T/Mid10"}, "T/End", 4);
        WriteAsset("T/Generator", fmt::format(R"({{"name": "Generator", "components": [
            {{"type": "LevelGenerator", "segmentsTemplates": ["T/Segment", "T/Other"],
              "chunksBuiltAhead": {}, "chunkObjectsPerFrame": 2}}]}})",
                                              ahead));
        Object* ship = MakeShip(Vec3(0));
        LevelGenerator* gen = StartGenerator();
        Frames(1);
        EXPECT_EQ(gen->chunkStock().templateCount(), ahead ? 5 : 0);
        // Three more segments, each asked for once the ship is half way along the last.
        for (int s = 0; s < 3; ++s) {
            const Segment& current = *gen->currentSegment;
            ship->transform().SetPosition(current.transform().position() +
                                          Vec3(0, 0, current.meshSize * 0.5f + 0.1f));
            Frames(12);
        }
        corridors[ahead ? 1 : 0] = Corridor(*gen);
        nextDraw[ahead ? 1 : 0] = Random::Value();
        EXPECT_TRUE(log_.Errors().empty());
    }
    EXPECT_GE(corridors[0].size(), 12u);
    EXPECT_EQ(corridors[0], corridors[1]);
    EXPECT_EQ(nextDraw[0], nextDraw[1]);
}

TEST_F(ChunkStockTest, TakenInstancesAreBuiltAgainASliceAFrameAndRunningOutIsSaidOnce) {
    WriteChunk("T/Mid10", 10);  // a root and two children
    ChunkStock stock;
    ASSERT_TRUE(stock.Keep(TemplateRef("T/Mid10"), 2));
    EXPECT_FALSE(stock.Keep(TemplateRef("T/Missing"), 1));
    log_.Clear();
    stock.FillAll();
    EXPECT_EQ(stock.ReadyCount("T/Mid10"), 2);

    Object* parent = engine().CreateObject("Segment");
    std::vector<Object*> laid;
    for (int i = 0; i < 3; ++i)
        laid.push_back(
            stock.Take(TemplateRef("T/Mid10"), Vec3(0, 0, 10.f * i), Quat(1, 0, 0, 0), &parent->transform()));
    for (Object* chunk : laid) {
        ASSERT_NE(chunk, nullptr);
        EXPECT_TRUE(chunk->activeInHierarchy());
        EXPECT_EQ(chunk->transform().childCount(), 2);
    }
    EXPECT_EQ(laid[2]->transform().position(), Vec3(0, 0, 20));
    EXPECT_EQ(stock.ReadyCount("T/Mid10"), 0);
    const std::string outgrew =
        "ChunkStock: \"T/Mid10\" outgrew its 2 instances built ahead; building one as it is laid";
    EXPECT_EQ(log_.Count(outgrew), 1);
    stock.Take(TemplateRef("T/Mid10"), Vec3(0), Quat(1, 0, 0, 0), &parent->transform());
    EXPECT_EQ(log_.Count(outgrew), 1);

    // Two instances of three objects, two objects a frame.
    const int before = engine().ObjectCount();
    for (int frame = 1; frame <= 3; ++frame) {
        stock.FillSome(2);
        EXPECT_EQ(engine().ObjectCount(), before + 2 * frame);
    }
    EXPECT_EQ(stock.ReadyCount("T/Mid10"), 2);
    stock.FillSome(2);
    EXPECT_EQ(engine().ObjectCount(), before + 6);
    EXPECT_TRUE(log_.Errors().empty());

    stock.Clear();
    Frames(1);
    EXPECT_EQ(engine().ObjectCount(), before);
}

}  // namespace
}  // namespace brisal::testing
