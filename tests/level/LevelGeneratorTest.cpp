/*
 * Drives a level generator through hand-written chunk and segment templates and checks which
 * segments it builds, when, and when it drops them. Each test writes its templates first, then
 * makes the ship and starts the generator, and a frame must run before the first segment can be
 * read. After that the ship's position is the input: moving it and running frames makes the
 * generator start, finish or clip segments, which the tests read back from its active, current and
 * part-built segments. Chunk lengths are known, so positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/Chunk.h"
#include "platform/physics/Collider.h"
#include "ship/FollowCamera.h"
#include "ship/FollowCameraDummy.h"

namespace brisal::testing {
namespace {

class LevelGeneratorTest : public LevelTest {};

// Adds up the chunks really present under the segment, so that meshSize can be checked against
// what was built and not against the template's numbers.
float SumOfChunkLengths(const Segment& s) {
    float sum = 0;
    for (Transform* c : s.transform().children()) sum += Segment::chunkSize(c->object());
    return sum;
}

TEST_F(LevelGeneratorTest, SegmentHoldsStartMiddlesAndEndLaidEndToEnd) {
    for (int total : {0, 1, 10}) {
        SCOPED_TRACE(total);
        // Each total needs its own engine and assets, or the previous generator and ship would
        // still be there. This also seeds Random again, so the drawn middles don't depend on the
        // cases before.
        Fresh();
        WriteStandardLevel(total);
        MakeShip(Vec3(0));
        LevelGenerator* gen = StartGenerator();
        Frames(1);
        ASSERT_EQ(gen->activeSegments.size(), 1u);
        const Segment& s = *gen->activeSegments[0];
        ASSERT_EQ(ChunkCount(s), total + 2);
        EXPECT_FLOAT_EQ(s.meshSize, SumOfChunkLengths(s));
        // Each chunk starts where the one before it ends.
        float z = 0;
        for (Transform* c : s.transform().children()) {
            EXPECT_FLOAT_EQ(c->localPosition().z, z) << c->object().name();
            z += Segment::chunkSize(c->object());
        }
        EXPECT_EQ(s.transform().GetChild(0)->object().name(), "T/Start");
        EXPECT_EQ(s.transform().GetChild(total + 1)->object().name(), "T/End");
    }
}

TEST_F(LevelGeneratorTest, FirstSegmentIsCompleteInTheFirstFrameThenOneChunkPerFrame) {
    WriteStandardLevel();
    Object* ship = MakeShip(Vec3(0));
    LevelGenerator* gen = StartGenerator();
    Frames(1);
    ASSERT_EQ(gen->activeSegments.size(), 1u);
    Segment* first = gen->currentSegment.Get();
    EXPECT_EQ(ChunkCount(*first), 12);
    EXPECT_EQ(gen->loadBalancedSegment(), nullptr);

    // Just past half of the first segment, the point where the next one is begun. The single frame
    // that follows already lays its first chunk.
    ship->transform().SetPosition(Vec3(0, 0, first->meshSize * 0.5f + 0.01f));
    Frames(1);
    Segment* second = gen->loadBalancedSegment();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().position(), Vec3(0, 0, first->meshSize));
    // The second segment grows from 1 to 11 chunks here and stays out of activeSegments all the
    // while. The frame run at the end of the last round lays the twelfth, and with it the segment
    // becomes active and current.
    for (int expected = 1; expected <= 11; ++expected) {
        EXPECT_EQ(ChunkCount(*second), expected);
        EXPECT_EQ(gen->activeSegments.size(), 1u);
        Frames(1);
    }
    EXPECT_EQ(ChunkCount(*second), 12);
    ASSERT_EQ(gen->activeSegments.size(), 2u);
    EXPECT_EQ(gen->currentSegment.Get(), second);
    EXPECT_EQ(gen->loadBalancedSegment(), nullptr);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(LevelGeneratorTest, NewSegmentStartsOnceTheShipIsMoreThanHalfASegmentPastTheOrigin) {
    WriteStandardLevel();
    Object* ship = MakeShip(Vec3(0));
    LevelGenerator* gen = StartGenerator();
    Frames(1);
    const float half = gen->currentSegment->meshSize * 0.5f;
    // The last case is nearer than half along z, yet its sideways offset carries it over: with a
    // half of 56 the distance is sqrt(3 * 3 + 55.95 * 55.95), about 56.03. This works only while
    // half is below about 90, so the lengths of the middles drawn matter.
    struct Case {
        Vec3 ship;
        bool generates;
    } cases[] = {
        {{0, 0, half}, false},                                    // exactly half is not past it
        {{0, 0, half + 0.01f}, true}, {{half + 1, 0, 0}, false},  // far enough, but not ahead of the origin
        {{half + 1, 0, -3}, false},   {{3, 0, half - 0.05f}, true},  // the distance is measured in 3D
    };
    // The question is asked directly, with no frame in between, so no case starts a segment and
    // all are judged against the same first one.
    for (const Case& c : cases) {
        ship->transform().SetPosition(c.ship);
        EXPECT_EQ(gen->ShouldGenerateSegment(), c.generates) << c.ship.x << " " << c.ship.z;
    }
}

TEST_F(LevelGeneratorTest, SegmentsAreClippedOnceTheShipIsPastTheirClipFactor) {
    struct Case {
        bool menu;
        float factor;
    } cases[] = {{false, 1.2f}, {true, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu ? "menu" : "level");
        Fresh();
        WriteStandardLevel();
        // The camera with its dummy is the only difference between the two set-ups, so it is what
        // makes the generator report the main menu. At speed 0 the dummy doesn't travel by itself.
        if (c.menu) MakeCamera(Vec3(0, 5, -10))->AddComponent<FollowCameraDummy>()->moveSpeed = 0;
        Object* ship = MakeShip(Vec3(0));
        LevelGenerator* gen = StartGenerator();
        Frames(1);
        EXPECT_EQ(gen->isInMainMenu, c.menu);
        // A Ref turns false once its segment is destroyed, which is how the clipping is seen
        // below; a plain pointer would dangle.
        Ref<Segment> first = gen->currentSegment;
        const float limit = c.factor * first->meshSize;

        ship->transform().SetPosition(Vec3(0, 0, limit - 0.01f));
        // Twenty frames are enough for a whole segment of twelve chunks at one chunk per frame.
        Frames(20);  // the next segment is built meanwhile
        EXPECT_TRUE(first);
        ship->transform().SetPosition(Vec3(0, 0, limit + 0.01f));
        Frames(20);  // clipping waits for any segment being built
        EXPECT_FALSE(first);
        for (const auto& s : gen->activeSegments) EXPECT_TRUE(s);
    }
}

TEST_F(LevelGeneratorTest, BrokenContentIsLoggedAndTheGameGoesOn) {
    WriteChunk("T/Start", 5);
    WriteAsset("T/NoCollider", R"({"name": "NoCollider", "components": [{"type": "Chunk"}]})");
    WriteSegment("T/Segment", "T/Start", {"T/NoCollider"}, "T/Missing", 2);
    WriteAsset("T/NotASegment", R"({"name": "Plain"})");
    WriteAsset("T/Generator", R"({"name": "Generator", "components": [
        {"type": "LevelGenerator", "segmentsTemplates": ["T/Segment"]}]})");
    MakeShip(Vec3(0));
    LevelGenerator* gen = StartGenerator();
    Frames(3);
    ASSERT_EQ(gen->activeSegments.size(), 1u);
    // Only the start chunk's 5 units count: the middles without a collider and the missing end add
    // no length.
    EXPECT_FLOAT_EQ(gen->currentSegment->meshSize, 5);
    EXPECT_TRUE(log_.ContainsSubstring("has no collider"));

    WriteAsset("T/Generator2", R"({"name": "Generator", "components": [
        {"type": "LevelGenerator", "segmentsTemplates": ["T/NotASegment"]}]})");
    Object* g2 = Instantiate("T/Generator2", Vec3(0, 0, 500), Quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_TRUE(g2->GetComponent<LevelGenerator>()->activeSegments.empty());
    EXPECT_TRUE(log_.Contains("Level generator: segment template \"T/NotASegment\" has no Segment"));
}

}  // namespace
}  // namespace brisal::testing

namespace brisal::testing {
namespace {

// Segments name where along the level they may be picked: the first segment is always the one
// that opens the level, the later ones come from those whose window holds their start; where no
// window does, any segment may be picked (after a warning).
TEST_F(LevelGeneratorTest, SegmentsArePickedFromThoseWhoseDistanceWindowHoldsTheirStart) {
    WriteChunk("T/Start", 5);
    WriteChunk("T/Mid", 10);
    WriteChunk("T/End", 5);
    WriteAsset("T/Opening",
               R"({"name": "Opening", "components": [{"type": "Segment", "startChunkTemplate": "T/Start",
        "midChunkTemplates": ["T/Mid"], "endChunkTemplate": "T/End", "totalChunks": 2, "untilDistance": 1}]})");
    WriteAsset("T/Later",
               R"({"name": "Later", "components": [{"type": "Segment", "startChunkTemplate": "T/Start",
        "midChunkTemplates": ["T/Mid"], "endChunkTemplate": "T/End", "totalChunks": 3, "fromDistance": 1,
        "untilDistance": 100}]})");
    // The later segment is listed first, so taking templates in list order would fail the check on
    // the opening.
    WriteAsset("T/Generator", R"({"name": "Generator", "components": [
        {"type": "LevelGenerator", "segmentsTemplates": ["T/Later", "T/Opening"]}]})");
    Object* ship = MakeShip(Vec3(0));
    LevelGenerator* gen = StartGenerator();
    Frames(1);
    std::vector<std::string> built;
    std::vector<float> starts;
    // The opening is 5 + 2 * 10 + 5 = 30 long and a later segment 5 + 3 * 10 + 5 = 40, so the
    // starts run 0, 30, 70, 110. The fourth is the first beyond the window's end at 100. The frame
    // limit ends the loop if segments stop coming.
    for (int frame = 0; frame < 2000 && built.size() < 8; ++frame) {
        // A segment is noted once, when its start lies beyond the last one noted; the null test
        // skips references to destroyed segments.
        for (const auto& s : gen->activeSegments)
            if (s && (starts.empty() || s->transform().position().z > starts.back())) {
                built.push_back(s->object().name());
                starts.push_back(s->transform().position().z);
            }
        ship->transform().SetPosition(ship->transform().position() + Vec3(0, 0, 1));
        Frames(1);
    }
    // Six segments reach well past the last window, so the fallback and its warning are exercised
    // too.
    ASSERT_GE(built.size(), 6u);
    EXPECT_EQ(built[0], "Opening");
    for (size_t i = 1; i < built.size(); ++i) {
        SCOPED_TRACE(i);
        // Past 100 units no window holds the start: either may come.
        if (starts[i] < 100) {
            EXPECT_EQ(built[i], "Later") << starts[i];
        }
    }
    EXPECT_TRUE(log_.ContainsSubstring("no segment template is placeable at")) << "beyond the last window";
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace brisal::testing
