/*
 * Drives routines (coroutines owned by a component) through engine frames and compares the steps
 * they record with those expected. StartRoutine runs a routine up to its first wait; each later
 * Frames call advances game time and resumes those whose wait is over. The tests also cover the
 * ways a routine is cut short, calls of registered methods by name after a delay, and the store
 * that keeps finished coroutine frames for reuse. That store is static, so the tests that count
 * its frames release it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// Each routine here records a step on both sides of a wait, so the list shows which frame resumed
// it.
class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;
    int calls = 0;
    void Ping() { ++calls; }

    Routine Seconds(double s) {
        steps.push_back("begin");
        co_await WaitSeconds(s);
        steps.push_back("after seconds");
    }
    Routine Frames() {
        steps.push_back("f0");
        co_await WaitNextFrame();
        steps.push_back("f1");
        co_await WaitEndOfFrame();
        steps.push_back("end of f1");
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag");
    }
    Routine Inner() {
        steps.push_back("inner begin");
        co_await WaitNextFrame();
        steps.push_back("inner end");
    }
    // Awaiting Inner adds no frame of its own: when Inner ends, Outer goes on within the same
    // frame.
    Routine Outer() {
        steps.push_back("outer begin");
        co_await Inner();
        steps.push_back("outer end");
    }
    // Never ends by itself. It ticks once when started and once per frame after that, so the size
    // of steps counts the frames it lived through.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await WaitNextFrame();
        }
    }
    Routine Fixed() {
        co_await WaitFixedStep();
        steps.push_back("fixed");
    }
};

class RoutineTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Invoke, InvokeRepeating and SendMessage find Ping by this registered name.
        TypeRegistry::Get().Component<Runner>("Runner").Method("Ping", &Runner::Ping);
        runner = engine().CreateObject("R")->AddComponent<Runner>();
    }
    // Belongs to its object, not to the fixture, so it must not be used once that object is
    // destroyed.
    Runner* runner = nullptr;
    using Steps = std::vector<std::string>;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenWaitsGameSeconds) {
    runner->StartRoutine("s", runner->Seconds(0.5));
    EXPECT_EQ(runner->steps, Steps{"begin"});
    Frames(24, 0.02f);  // 0.48 s
    EXPECT_EQ(runner->steps.size(), 1u);
    // The 25th frame brings the total to 25 * 0.02 = 0.5 s, the time asked for.
    Frames(1, 0.02f);
    EXPECT_EQ(runner->steps, (Steps{"begin", "after seconds"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    runner->StartRoutine("s", runner->Seconds(0));
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->steps.size(), 2u);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    runner->StartRoutine("f", runner->Frames());
    EXPECT_EQ(runner->steps, Steps{"f0"});
    // One frame is enough for both waits: the end of the frame that resumed the routine still
    // counts.
    Frames(1);
    EXPECT_EQ(runner->steps, (Steps{"f0", "f1", "end of f1"}));
}

TEST_F(RoutineTest, UntilConditionAndFixedStep) {
    runner->StartRoutine("u", runner->Until());
    runner->StartRoutine("x", runner->Fixed());
    Frames(1, 0.01f);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    Frames(1, 0.01f);  // the accumulator reaches one fixed step
    // The fixed step comes first although the Until routine was started first: within a frame,
    // fixed steps are resumed before conditions are looked at.
    EXPECT_EQ(runner->steps, (Steps{"fixed", "flag"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    runner->StartRoutine("o", runner->Outer());
    EXPECT_EQ(runner->steps, (Steps{"outer begin", "inner begin"}));
    Frames(1);
    EXPECT_EQ(runner->steps, (Steps{"outer begin", "inner begin", "inner end", "outer end"}));
}

// Each way of stopping is followed by frames that would add ticks if the routine still lived.
// Enabling the component or activating its object again does not bring a stopped routine back.
TEST_F(RoutineTest, StopByNameDisableAndDestroy) {
    runner->StartRoutine("loop", runner->Forever());
    Frames(2);
    // One tick at the start and one for each of the two frames.
    EXPECT_EQ(runner->steps.size(), 3u);
    runner->StopRoutine("loop");
    Frames(2);
    EXPECT_EQ(runner->steps.size(), 3u);

    runner->StartRoutine("loop", runner->Forever());
    runner->SetEnabled(false);
    runner->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(runner->steps.size(), 4u);  // only the first step of the restarted one

    runner->StartRoutine("loop", runner->Forever());
    runner->object().SetActive(false);
    Frames(1);
    runner->object().SetActive(true);
    Frames(1);
    // The restart added the fifth tick; the frames spent inactive and active again added none.
    EXPECT_EQ(runner->steps.size(), 5u);

    runner->StartRoutine("loop", runner->Forever());
    Destroy(&runner->object());
    Frames(3);
    EXPECT_EQ(engine().RunningRoutineCount(), 0);
}

// A name answers true only while its routine is alive: not for a name never started, nor after a
// stop or a normal end.
TEST_F(RoutineTest, IsRunningUntilItEndsOrIsStopped) {
    runner->StartRoutine("wait", runner->Seconds(0.05));
    runner->StartRoutine("loop", runner->Forever());
    EXPECT_TRUE(runner->IsRoutineRunning("wait"));
    EXPECT_FALSE(runner->IsRoutineRunning("other"));
    runner->StopRoutine("loop");
    EXPECT_FALSE(runner->IsRoutineRunning("loop"));
    Frames(10);
    EXPECT_FALSE(runner->IsRoutineRunning("wait"));
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    runner->SetEnabled(false);
    // The refusal shows twice: in the false result and in the log.
    EXPECT_FALSE(runner->StartRoutine("s", runner->Seconds(1)));
    EXPECT_TRUE(log_.ContainsSubstring("not started"));
}

TEST_F(RoutineTest, InvokeByNameCancelAndRepeat) {
    runner->Invoke("Ping", 0.1f);
    EXPECT_TRUE(runner->IsInvoking("Ping"));
    // Four frames make 0.08 s, short of the 0.1 s delay; two more make 0.12 s and the call happens
    // once.
    Frames(4, 0.02f);
    EXPECT_EQ(runner->calls, 0);
    Frames(2, 0.02f);
    EXPECT_EQ(runner->calls, 1);
    EXPECT_FALSE(runner->IsInvoking("Ping"));

    runner->Invoke("Ping", 0.1f);
    runner->CancelInvoke("Ping");
    Frames(10, 0.02f);
    EXPECT_EQ(runner->calls, 1);

    runner->InvokeRepeating("Ping", 0.0f, 0.1f);
    Frames(25, 0.02f);  // calls at 0, 0.1, 0.2, 0.3, 0.4, 0.5
    // One call from the first Invoke plus the six repeats; the cancelled one adds nothing.
    EXPECT_EQ(runner->calls, 7);

    runner->object().SendMessage("Ping");
    EXPECT_EQ(runner->calls, 8);
    runner->Invoke("Nope", 1);
    EXPECT_TRUE(log_.ContainsSubstring("has no method \"Nope\""));
}

// Routines start all through flight; their frames must come back for the next routine rather
// than from the heap, without the store growing past its bound.
TEST_F(RoutineTest, AFinishedRoutinesFrameIsReusedByTheNext) {
    // Starts from an empty store, so the frames counted below come from this test.
    RoutineFrames::Release();
    runner->StartRoutine("s", runner->Seconds(0));
    Frames(2);  // ends, and is destroyed when the list is compacted
    ASSERT_EQ(engine().RunningRoutineCount(), 0);
    const size_t kept = RoutineFrames::KeptFrames();
    ASSERT_GE(kept, 1u);
    runner->StartRoutine("s", runner->Seconds(0));
    // The same coroutine needs a frame of the same size, so the store hands out the kept one and
    // holds one fewer.
    EXPECT_EQ(RoutineFrames::KeptFrames(), kept - 1);
}

// Frames are kept in steps of 64 bytes, and one is handed out again only for a request of its own
// step. Sizes 100 and 120 both round up to step 2, while 130 falls in step 3.
TEST(RoutineFramesTest, FramesAreKeptBySizeAndWithinTheBound) {
    RoutineFrames::Release();
    struct Case {
        size_t freed, asked;
        bool kept;  // the freed frame waits in the store (else it went back to the heap)
    };
    const Case cases[] = {
        {100, 120, true},     // one size step (65..128 bytes)
        {100, 130, true},     // kept, but for the next step down only
        {4096, 4096, true},   // the largest kept
        {4097, 4097, false},  // larger frames go back to the heap
    };
    for (const Case& c : cases) {
        void* frame = RoutineFrames::Allocate(c.freed);
        RoutineFrames::Free(frame, c.freed);
        EXPECT_EQ(RoutineFrames::KeptFrames(), c.kept ? 1u : 0u) << c.freed;
        // When the steps differ, the store still holds the first frame, so the new one cannot have
        // the same address.
        void* next = RoutineFrames::Allocate(c.asked);
        const bool sameStep = (c.freed + 63) / 64 == (c.asked + 63) / 64;
        if (c.kept) {
            EXPECT_EQ(next == frame, sameStep) << c.freed << " then " << c.asked;
        }
        RoutineFrames::Free(next, c.asked);
        // Empties the store so that the next case counts only its own frame.
        RoutineFrames::Release();
    }

    std::vector<void*> frames;
    // All frames are taken before any is given back. Freeing each at once would reuse a single
    // frame and never reach the bound; this way twice the bound is offered.
    for (size_t bytes = 0; bytes < 2 * RoutineFrames::kKeptBytes; bytes += 4096)
        frames.push_back(RoutineFrames::Allocate(4096));
    for (void* f : frames) RoutineFrames::Free(f, 4096);
    EXPECT_LE(RoutineFrames::KeptBytes(), RoutineFrames::kKeptBytes);
    EXPECT_GT(RoutineFrames::KeptFrames(), 0u);
    RoutineFrames::Release();
    EXPECT_EQ(RoutineFrames::KeptFrames(), 0u);
}

}  // namespace
}  // namespace brisal
