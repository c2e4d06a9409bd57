#include <vector>

#include "KeyEvents.h"
#include "ShipFixture.h"
#include "TestNames.h"
#include "platform/input/KeyCodes.h"
#include "shared/TutorialState.h"
#include "ship/DesktopSteering.h"

namespace brisal::testing {
namespace {

class SlowMotionTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        slow = engine().CreateObject("SlowMotion")->AddComponent<SlowMotion>();
        ship = MakeFlyingShip();
    }
    void TearDown() override {
        // The query is static and outlives the fixture, so without this a running tutorial would
        // leak into the next test.
        TutorialState::SetRunningQuery(nullptr);
        ShipTest::TearDown();
    }
    // Runs the clock to `seconds` after the moment `Since()` marked.
    void RunTo(float seconds) {
        while (static_cast<float>(FixedSteps() - mark_) * kStep < seconds - 1e-4f) Steps(1);
    }
    void Since() { mark_ = FixedSteps(); }

    SlowMotion* slow = nullptr;
    Player* ship = nullptr;

private:
    long long mark_ = 0;
};

struct Sample {
    float at;  // seconds after slow motion started
    float duration;
    bool active;
};

struct TimelineCase {
    const char* name;
    float offAfter;  // seconds after the start the control switches it off; < 0: never
    std::vector<Sample> samples;
};

void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name << ": 10 s store, off after " << c.offAfter << " s";
}

class SlowMotionTimeline : public SlowMotionTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(SlowMotionTimeline, SpendsAndRefillsWholeSeconds) {
    const TimelineCase& c = GetParam();
    ASSERT_FLOAT_EQ(slow->MaxDuration, 10);
    ASSERT_FLOAT_EQ(slow->remainingTime(), 10);
    Since();
    slow->OnSlowMotion();
    EXPECT_FLOAT_EQ(slow->remainingTime(), 9);  // the first second goes at once
    // A negative time means the control is never used again, so the switch-off counts as already
    // done.
    bool switchedOff = c.offAfter < 0;
    for (const Sample& s : c.samples) {
        // The control must act at its own moment, between two samples, so the clock stops there
        // before going on to the sample.
        if (!switchedOff && s.at > c.offAfter) {
            RunTo(c.offAfter);
            slow->OnSlowMotion();
            switchedOff = true;
        }
        RunTo(s.at);
        EXPECT_FLOAT_EQ(slow->remainingTime(), s.duration) << "at " << s.at << " s";
        EXPECT_EQ(slow->isActive, s.active) << "at " << s.at << " s";
        // Both factors change together with isActive and return to 1 as soon as it ends.
        EXPECT_FLOAT_EQ(SlowMotion::playerSpeed(), s.active ? 0.4f : 1.f) << "at " << s.at << " s";
        EXPECT_FLOAT_EQ(SlowMotion::gameSpeed(), s.active ? 0.2f : 1.f) << "at " << s.at << " s";
    }
    // The press that switches slow motion off is not counted as a use.
    EXPECT_EQ(ship->NumSloMoUsed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, SlowMotionTimeline,
    ::testing::Values(
        // Ten seconds in all: 9 at once, 0 after nine more, off on the next step, then refilling.
        TimelineCase{"FullUse",
                     -1,
                     {{0.5f, 9, true},
                      {4.5f, 5, true},
                      {9.5f, 0, true},
                      {10.5f, 1, false},
                      {14.9f, 1, false},
                      {15.1f, 2, false}}},
        // Off with 4 s left: 5 at once, 6 five seconds later, and so on up to the capacity.
        TimelineCase{"SwitchedOffWith4Left",
                     5.5f,
                     {{5.4f, 4, true},
                      {5.6f, 5, false},
                      {10.4f, 5, false},
                      {10.6f, 6, false},
                      {15.6f, 7, false},
                      {40.f, 10, false}}}),
    test_names::ByName{});

struct NoStartCase {
    const char* name;
    float duration;
    bool dead;
};

void PrintTo(const NoStartCase& c, std::ostream* os) {
    *os << c.name << ": " << c.duration << " s left" << (c.dead ? ", ship dead" : "");
}

class SlowMotionNoStart : public SlowMotionTest, public ::testing::WithParamInterface<NoStartCase> {};

// Both the toggle and the direct start must refuse, without a signal, a changed factor or a
// counted use.
TEST_P(SlowMotionNoStart, ControlDoesNothing) {
    const NoStartCase& c = GetParam();
    slow->duration = c.duration;
    if (c.dead) ship->OnDeath("Test");
    int started = 0;
    slow->onStarted.Connect([&] { ++started; });
    slow->OnSlowMotion();
    slow->startSlowMotion();
    EXPECT_FALSE(slow->isActive);
    EXPECT_FLOAT_EQ(SlowMotion::playerSpeed(), 1.f);
    EXPECT_FLOAT_EQ(SlowMotion::gameSpeed(), 1.f);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ship->NumSloMoUsed, 0);
}

// The dead ship still has 5 s in store, so only its death can be the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(Refused, SlowMotionNoStart,
                         ::testing::Values(NoStartCase{"Empty", 0, false}, NoStartCase{"ShipDead", 5, true}),
                         test_names::ByName{});

TEST_F(SlowMotionTest, TutorialRunsSlowMotionWithoutSpending) {
    TutorialState::SetRunningQuery([] { return true; });
    Since();
    slow->startSlowMotion();
    RunTo(3.5f);
    EXPECT_TRUE(slow->isActive);
    // Outside the tutorial the store would be down to 6 by now: 9 at the start and three more
    // seconds spent.
    EXPECT_FLOAT_EQ(slow->remainingTime(), 10);
}

// The launchers' choosing states end slow motion whether it runs or not: neither a second start
// nor repeated ends may run a second tick or refill.
TEST_F(SlowMotionTest, NeverMoreThanOneTickOrRefill) {
    Since();
    slow->startSlowMotion();
    slow->startSlowMotion();
    EXPECT_FLOAT_EQ(slow->remainingTime(), 9);
    RunTo(1.5f);
    // A second tick running alongside would have left 7 here.
    EXPECT_FLOAT_EQ(slow->remainingTime(), 8);
    EXPECT_EQ(ship->NumSloMoUsed, 1);

    slow->endSlowMotion();
    // Ending gives back one second at once. The two further ends must not add another, and the
    // next refill is due 5 s after the first end, at 6.5 s.
    EXPECT_FLOAT_EQ(slow->remainingTime(), 9);
    slow->endSlowMotion();
    slow->endSlowMotion();
    EXPECT_FLOAT_EQ(slow->remainingTime(), 9);
    RunTo(6.6f);
    EXPECT_FLOAT_EQ(slow->remainingTime(), 10);
}

TEST_F(SlowMotionTest, DeathEndsSlowMotionAndAContinueRestartsTheRefill) {
    Since();
    slow->startSlowMotion();
    RunTo(5.5f);  // 4 left
    int highlightsRemoved = 0;
    slow->onHighlightsRemoved.Connect([&] { ++highlightsRemoved; });
    ship->OnDeath("Test");
    RunTo(6.5f);
    EXPECT_FALSE(slow->isActive);
    EXPECT_FLOAT_EQ(SlowMotion::playerSpeed(), 1.f);
    EXPECT_EQ(highlightsRemoved, 1);
    // The store also stays at 4 rather than 3: no further second is spent after the death.
    EXPECT_FLOAT_EQ(slow->remainingTime(), 4);  // dead: no refill
    RunTo(30.f);
    EXPECT_FLOAT_EQ(slow->remainingTime(), 4);

    ship->OnContinue();
    // The continue acts like an ending: one second at once, the next 5 s later at about 35 s.
    EXPECT_FLOAT_EQ(slow->remainingTime(), 5);
    RunTo(35.5f);
    EXPECT_FLOAT_EQ(slow->remainingTime(), 6);
}

TEST_F(SlowMotionTest, ToggleOffAsksForHighlightsToGoAndIncDurationStaysInRange) {
    int started = 0, ended = 0, removed = 0;
    slow->onStarted.Connect([&] { ++started; });
    slow->onEnded.Connect([&] { ++ended; });
    slow->onHighlightsRemoved.Connect([&] { ++removed; });
    slow->OnSlowMotion();
    slow->OnSlowMotion();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(removed, 1);
    slow->endSlowMotion();  // a launcher's end while off: no second notice
    EXPECT_EQ(ended, 1);

    // The store is already back at 10 after the toggle, so both additions are cut off at the
    // capacity, and the large subtraction stops at 0.
    slow->incDuration(0.5f);
    slow->incDuration(100);
    EXPECT_FLOAT_EQ(slow->remainingTime(), 10);
    slow->incDuration(-100);
    EXPECT_FLOAT_EQ(slow->remainingTime(), 0);
}

// On the desktop either Shift is the control: each press toggles, holding it does not repeat.
TEST_F(SlowMotionTest, ShiftTogglesSlowMotionLikeTheControl) {
    ship->object().AddComponent<DesktopSteering>();
    int started = 0;
    slow->onStarted.Connect([&] { ++started; });
    QueueKey(keys::kLeftShift, true);
    // The key stays down for five frames. Repeating in each frame would start slow motion three
    // times, which the count of 1 at the end rules out.
    Steps(5);
    EXPECT_TRUE(slow->isActive);
    QueueKey(keys::kLeftShift, false);
    Steps(1);
    QueueKey(keys::kRightShift, true);
    Steps(1);
    EXPECT_FALSE(slow->isActive);
    EXPECT_EQ(started, 1);
}

// On a gamepad the left shoulder button or a pull of the left trigger toggles it; a trigger held
// pulled does not toggle again.
TEST_F(SlowMotionTest, LeftShoulderAndLeftTriggerToggleSlowMotion) {
    ship->object().AddComponent<DesktopSteering>();
    const auto trigger = [](float value) {
        InputEvent e;
        e.type = InputEventType::GamepadAxis;
        e.axis = 3;
        e.value = value;
        Input().Queue(e);
    };
    QueueKey(keys::kGamepadLeftShoulder, true);
    Steps(2);
    EXPECT_TRUE(slow->isActive);
    QueueKey(keys::kGamepadLeftShoulder, false);
    trigger(1.f);
    Steps(5);
    EXPECT_FALSE(slow->isActive);
    trigger(0.f);
    Steps(1);
    trigger(0.9f);
    Steps(1);
    EXPECT_TRUE(slow->isActive);
}

}  // namespace
}  // namespace brisal::testing
