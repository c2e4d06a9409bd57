// A minute of the first level flown by the autopilot on the booted game, with the real content:
// the corridor is built ahead and removed behind without growing, the camera flies the level's
// speed (with the boosts and slow motion the bot meets) once the ready pause is over, and the
// bot uses slow motion.

#include <gtest/gtest.h>

#include <algorithm>

#include "AutopilotRun.h"
#include "GameFixture.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "ship/SlowMotion.h"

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
    // What the camera should have flown: each physics step moves it by the level speed plus any
    // boost, times the slow-motion factor twice, except while the ship is paused.
    float expectedCamera = 0;
    const auto& clock = engine().clock();
    while (run.FlownSeconds() < 60) {
        const float perSecond = run.ship()->isPaused ? 0.f : cam->getSpeed() * SlowMotion::playerSpeed();
        const long long steps0 = clock.fixedStepCount;
        Frames(1);
        expectedCamera +=
            perSecond * static_cast<float>(clock.fixedStepCount - steps0) * Time::fixedDeltaTime();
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

    // The camera flies its speed for all but the ready pause (a gate's boost may begin within a
    // step, hence a unit's slack); the ship keeps pace, give or take its place in the band in front
    // of the camera (2 to 9 units).
    const float camFlown = cam->transform().position().z - camStart;
    EXPECT_NEAR(camFlown, expectedCamera, 1.f);
    EXPECT_GT(camFlown, 0.5f * levelSpeed * 60);
    EXPECT_NEAR(run.ship()->PlayerTravelDistance(), camFlown, 7.f);
    EXPECT_GE(run.ship()->NumSloMoUsedSinceGameStart, 1);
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
