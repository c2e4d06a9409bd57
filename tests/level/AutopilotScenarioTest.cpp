// A minute of the first level flown by the autopilot on the booted game, with the real content:
// the corridor is built ahead and removed behind without growing, and the ship flies the level's
// speed once its ready pause is over.

#include <gtest/gtest.h>

#include <algorithm>

#include "AutopilotRun.h"
#include "GameFixture.h"
#include "platform/engine/Random.h"

namespace brisal::testing {
namespace {

class AutopilotScenarioTest : public GameTest {};

TEST_F(AutopilotScenarioTest, AMinuteOfTheFirstLevelUnderTheAutopilot) {
    ASSERT_TRUE(Boot());
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_0"));
    ASSERT_EQ(ActiveScene(), "Main");
    // This minute is about the corridor: a crash must not end it.
    run.ship()->setIndestructable(true);
    LevelGenerator* gen = run.generator();
    FollowCamera* cam = run.camera();
    ASSERT_NE(cam, nullptr);
    const float levelSpeed = gen->levelSpeed;
    EXPECT_FLOAT_EQ(cam->moveSpeed, levelSpeed);
    const float camStart = cam->transform().position().z;
    if (!run.ship()->startingZOffset()) Frames(1);  // the ship sets itself up when it first runs
    ASSERT_TRUE(run.ship()->startingZOffset());
    const float shipStart = *run.ship()->startingZOffset();

    CorridorCensus most;
    int mostChunksListed = 0;  // start, middles and end of the longest segment
    float leastAhead = 1e30f;
    while (run.FlownSeconds() < 60) {
        Frames(1);
        const CorridorCensus now = run.Census();
        most.segmentsListed = std::max(most.segmentsListed, now.segmentsListed);
        most.segmentsAlive = std::max(most.segmentsAlive, now.segmentsAlive);
        most.chunksAlive = std::max(most.chunksAlive, now.chunksAlive);
        for (const auto& s : gen->activeSegments)
            if (s) mostChunksListed = std::max(mostChunksListed, s->totalChunks + 2);
        leastAhead = std::min(leastAhead, run.CorridorAhead());
        run.NoteSegments();
        ASSERT_NE(run.ship(), nullptr);
        ASSERT_FALSE(run.ship()->isDead) << "after " << run.FlownSeconds() << " s";
    }

    // The camera flies the level speed for all but the ready pause; the ship keeps pace, give or
    // take its place in the band in front of the camera (2 to 9 units).
    const float flying = static_cast<float>(run.FlownSeconds()) - Player::kReadyPauseSeconds;
    EXPECT_NEAR(cam->transform().position().z - camStart, levelSpeed * flying, levelSpeed * 0.05f);
    EXPECT_NEAR(run.ship()->PlayerTravelDistance(), levelSpeed * flying, 7.f);
    const AutoplaySession* session = engine().GetSystem<AutoplaySession>();
    ASSERT_NE(session, nullptr);
    // The session reports how far the ship flew from where it started.
    EXPECT_NEAR(session->distance(), run.ship()->transform().position().z - shipStart, 1e-3f);

    // Built ahead and clipped behind: the corridor never ran out in front of the ship, and never
    // held more than the segment flown through, the one before it (until the ship is a fifth of a
    // segment past its end) and the next.
    EXPECT_GT(leastAhead, 0);
    EXPECT_GE(run.SegmentsSeen(), 2);
    EXPECT_GE(run.SegmentsGone(), 1);
    EXPECT_GE(run.SegmentsGone(), run.SegmentsSeen() - 3);
    EXPECT_LE(most.segmentsListed, 3);
    EXPECT_LE(most.segmentsAlive, 3);
    EXPECT_LE(most.chunksAlive, 3 * mostChunksListed);

    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// The corridor follows the random seed: the same seed builds the same chunks in the same order, and
// another seed another corridor (the game seeds each launch from the clock unless told a seed).
TEST_F(AutopilotScenarioTest, TheSeedDecidesTheCorridor) {
    auto corridor = [&](std::uint32_t seed) {
        Restart();
        Random::Seed(seed);
        std::vector<std::string> chunks;
        if (!Boot()) return chunks;
        AutopilotRun run(engine());
        if (!run.Enter("generator_0")) return chunks;
        Frames(120);
        std::vector<Segment*> segments = engine().FindObjectsOfType<Segment>(true);
        std::sort(segments.begin(), segments.end(), [](const Segment* a, const Segment* b) {
            return a->transform().position().z < b->transform().position().z;
        });
        for (const Segment* s : segments) {
            chunks.push_back(s->object().name());
            for (int i = 0; i < s->transform().childCount(); ++i)
                chunks.push_back(s->transform().GetChild(i)->object().name());
        }
        return chunks;
    };
    const std::vector<std::string> first = corridor(1);
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(corridor(1), first);
    EXPECT_NE(corridor(2), first);
}

}  // namespace
}  // namespace brisal::testing
