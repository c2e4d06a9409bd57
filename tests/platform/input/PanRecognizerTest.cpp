/*
 * Drives a pan recogniser with scripted fingers, one 1/60 s frame at a time, and checks its state,
 * its tracked fingers and how often its handler has run. A scripted touch passes from the touch
 * source into the input system, is read by the gesture manager and comes back through the
 * subscribed handler, which counts it. The table of cases covers whole finger sequences; single
 * tests cover screen density, centre movement, removal and unsubscribing. The last part leaves out
 * the frame loop and sets states directly, to see which ones fire the event and which reset the
 * recogniser.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestNames.h"
#include "platform/engine/Log.h"
#include "platform/input/GestureManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PanRecognizer.h"
#include "platform/input/ScriptedTouchSource.h"

namespace brisal {
namespace {

using GS = GestureRecognizerState;

// 10 pixels per centimetre: the default 0.5 cm pan threshold is 5 pixels.
constexpr float kPixelsPerCm = 10.f;

// The handler captures this, so a fixture has to stay where it was built; the tests keep it as a
// local and reach into its public members.
class PanFixture {
public:
    PanFixture() {
        input.SetPixelsPerCmOverride(kPixelsPerCm);
        pan->Subscribe([this](PanRecognizer& p) {
            ++fires;
            lastDelta = p.DeltaTranslation();
        });
        gestures.Add(pan);
    }

    // The order matters: the input frame is opened first, the script's touches are fed into it,
    // and only then do the gestures look at the result. The counter is raised before use, so the
    // first frame is at 1/60 s, not 0.
    void Frame() {
        ++frame;
        input.BeginFrame(frame / 60.0);
        script.FeedFrame(input);
        gestures.Update(input);
    }

    InputSystem input;
    GestureManager gestures;
    ScriptedTouchSource script;
    std::shared_ptr<PanRecognizer> pan = std::make_shared<PanRecognizer>();
    int frame = 0;
    int fires = 0;
    glm::vec2 lastDelta{0.f};
};

// What must hold right after one frame. Since fires is a running total, a frame without a report
// repeats the number of the frame before it.
struct FrameExpect {
    GS state;
    std::size_t tracked;
    int fires;  // total so far
};

struct PanCase {
    const char* name;
    std::function<void(ScriptedTouchSource&)> script;
    std::vector<FrameExpect> frames;
};

// googletest finds this by argument-dependent lookup and prints it for a failing case, in place of
// the raw bytes of the struct.
void PrintTo(const PanCase& c, std::ostream* os) {
    *os << c.name << ": expect per frame";
    for (const FrameExpect& f : c.frames)
        *os << " [" << GestureRecognizerStateName(f.state) << ", " << f.tracked << " tracked, " << f.fires
            << " fired]";
}

class PanStates : public ::testing::TestWithParam<PanCase> {};

// The length of the expectation list decides how many frames run, so a script needs one entry per
// frame up to its last touch, resting frames included.
TEST_P(PanStates, FollowTheScriptedFingers) {
    const PanCase& c = GetParam();
    PanFixture f;
    c.script(f.script);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        f.Frame();
        const FrameExpect& e = c.frames[i];
        EXPECT_EQ(f.pan->State(), e.state)
            << c.name << ", frame " << i + 1 << ": " << GestureRecognizerStateName(f.pan->State());
        EXPECT_EQ(f.pan->TrackedTouches().size(), e.tracked) << c.name << ", frame " << i + 1;
        EXPECT_EQ(f.fires, e.fires) << c.name << ", frame " << i + 1;
    }
}

using S = ScriptedTouchSource;
INSTANTIATE_TEST_SUITE_P(
    Gestures, PanStates,
    ::testing::Values(
        PanCase{"short drag never reports",
                [](S& s) {
                    // 3 pixels are 0.3 cm, under the 0.5 cm threshold, so the release leads back
                    // to Possible with nothing fired.
                    s.Press(1, {100, 100}).Wait().MoveTo(1, {103, 100}).Wait().Release(1);
                },
                {{GS::Began, 1, 0}, {GS::Began, 1, 0}, {GS::Possible, 0, 0}}},
        PanCase{"path length, not distance, reaches the threshold",
                [](S& s) {
                    // 3 pixels out and 3 back make a path of 6 pixels, or 0.6 cm, although the
                    // finger ends where it began. A recogniser measuring the distance from the
                    // start would see 0 and stay in Began.
                    s.Press(1, {100, 100}).Wait().MoveTo(1, {103, 100}).Wait().MoveTo(1, {100, 100});
                },
                {{GS::Began, 1, 0}, {GS::Began, 1, 0}, {GS::RecognizedAndStillRecognizing, 1, 1}}},
        PanCase{"long drag reports every moving frame, not resting ones",
                [](S& s) {
                    // The path is 4 pixels (0.4 cm) in frame 2 and 8 pixels (0.8 cm) in frame 3,
                    // where the first report comes. Wait(2) leaves frame 4 without movement, so
                    // the total stays at 1; the single pixel in frame 5 is reported at once, as
                    // the threshold is already behind it.
                    s.Press(1, {100, 100}).Wait().MoveTo(1, {104, 100}).Wait().MoveTo(1, {108, 100});
                    s.Wait(2).MoveTo(1, {109, 100}).Wait().Release(1);
                },
                {{GS::Began, 1, 0},
                 {GS::Began, 1, 0},
                 {GS::RecognizedAndStillRecognizing, 1, 1},
                 {GS::RecognizedAndStillRecognizing, 1, 1},
                 {GS::RecognizedAndStillRecognizing, 1, 2},
                 {GS::Possible, 0, 2}}},
        PanCase{"tap inside one frame",
                [](S& s) {
                    // With no Wait between press and release, the finger must still be seen down
                    // for one frame and end in the next; a quick tap may not vanish.
                    s.Press(1, {100, 100}).Release(1);
                },
                {{GS::Began, 1, 0}, {GS::Possible, 0, 0}}},
        PanCase{"two fingers are both tracked",
                [](S& s) {
                    s.Press(1, {100, 100}).Press(2, {200, 100}).Wait();
                    // Both fingers move in the same frame, yet one report is expected, not one per
                    // finger.
                    s.MoveTo(1, {110, 100}).MoveTo(2, {210, 100});
                },
                {{GS::Began, 2, 0}, {GS::RecognizedAndStillRecognizing, 2, 1}}},
        PanCase{"third finger is ignored, also after another lifts",
                [](S& s) {
                    s.Press(1, {100, 100}).Press(2, {200, 100}).Press(3, {300, 100}).Wait();
                    // Finger 3 went down while two were tracked. Lifting finger 1 frees a place,
                    // but finger 3 does not take it: its 100 pixel move in frame 3 leaves one
                    // finger tracked and nothing fired.
                    s.Release(1).Wait().MoveTo(3, {400, 100}).Wait().Release(2);
                },
                {{GS::Began, 2, 0}, {GS::Began, 1, 0}, {GS::Began, 1, 0}, {GS::Possible, 0, 0}}},
        PanCase{"second finger joins a running pan",
                [](S& s) {
                    s.Press(1, {100, 100}).Wait().MoveTo(1, {110, 100}).Wait().Press(2, {500, 500});
                },
                {{GS::Began, 1, 0},
                 {GS::RecognizedAndStillRecognizing, 1, 1},
                 {GS::RecognizedAndStillRecognizing, 2, 1}}},
        PanCase{
            "lifting one of two keeps the pan going",
            [](S& s) {
                // Once the pan runs, losing a finger neither ends it nor fires. Finger 2 then
                // needs no new threshold, so its 1 pixel move in frame 4 is the second report.
                s.Press(1, {100, 100}).Press(2, {200, 100}).Wait().MoveTo(1, {120, 100}).Wait().Release(1);
                s.Wait().MoveTo(2, {201, 100});
            },
            {{GS::Began, 2, 0},
             {GS::RecognizedAndStillRecognizing, 2, 1},
             {GS::RecognizedAndStillRecognizing, 1, 1},
             {GS::RecognizedAndStillRecognizing, 1, 2}}},
        PanCase{"cancel ends the pan like a release",
                [](S& s) {
                    s.Press(1, {100, 100}).Wait().MoveTo(1, {120, 100}).Wait().Cancel(1);
                },
                {{GS::Began, 1, 0}, {GS::RecognizedAndStillRecognizing, 1, 1}, {GS::Possible, 0, 1}}},
        PanCase{"a new finger after the end starts afresh",
                [](S& s) {
                    // The path must start again from zero with finger 2. If the 20 pixels of
                    // finger 1 still counted, the 3 pixel move would fire; instead the state stays
                    // Began and the total stays 1.
                    s.Press(1, {100, 100}).Wait().MoveTo(1, {120, 100}).Wait().Release(1).Wait();
                    s.Press(2, {0, 0}).Wait().MoveTo(2, {3, 0});
                },
                {{GS::Began, 1, 0},
                 {GS::RecognizedAndStillRecognizing, 1, 1},
                 {GS::Possible, 0, 1},
                 {GS::Began, 1, 1},
                 {GS::Began, 1, 1}}}),
    test_names::ByName{});

TEST(PanRecognizer, ThresholdIsMeasuredWithTheScreenDensity) {
    PanFixture f;
    f.input.SetPixelsPerCmOverride(20.f);  // 0.5 cm is now 10 pixels
    // At 20 pixels per centimetre the path is 0.4 cm after 8 pixels and 0.55 cm after 11, so only
    // the third frame fires. At the fixture's usual 10, the 8 pixels would already have been 0.8
    // cm.
    f.script.Press(1, {0, 0}).Wait().MoveTo(1, {8, 0}).Wait().MoveTo(1, {11, 0});
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.fires, 0);
    EXPECT_FLOAT_EQ(f.pan->TotalMovementCm(), 0.4f);
    f.Frame();
    EXPECT_EQ(f.fires, 1);
}

TEST(PanRecognizer, ReportsTheCentreMovementWithoutTheJumpOfAJoiningFinger) {
    PanFixture f;
    f.script.Press(1, {100, 100}).Wait().MoveTo(1, {110, 100}).Wait().Press(2, {300, 300}).Wait();
    f.script.MoveTo(1, {120, 100});
    // Frame 3 adds finger 2, which shifts the centre from (110, 100) to (205, 200). That shift
    // must not be reported, so the delta is still the one from frame 2.
    for (int i = 0; i < 3; ++i) f.Frame();
    EXPECT_EQ(f.lastDelta, glm::vec2(10, 0));
    f.Frame();
    EXPECT_EQ(f.fires, 2);
    EXPECT_EQ(f.lastDelta, glm::vec2(5, 0));  // one of two fingers moved 10 px: the centre moved 5
}

// The reset semantics: a removed (or reset) recogniser forgets its fingers, and a finger that was
// already down is not picked up again.
TEST(PanRecognizer, AfterRemovalFingersAlreadyDownAreNotTrackedAgain) {
    PanFixture f;
    f.script.Press(1, {100, 100}).Wait().MoveTo(1, {120, 100}).Wait().MoveTo(1, {140, 100}).Wait();
    f.script.Press(2, {0, 0}).Wait().MoveTo(2, {20, 0});
    f.Frame();
    f.Frame();
    ASSERT_EQ(f.fires, 1);
    // Removal alone must bring the recogniser back to Possible and drop its fingers; the
    // subscription stays, as the same handler counts the second report below.
    f.gestures.RemoveAll();
    EXPECT_EQ(f.pan->State(), GS::Possible);
    EXPECT_TRUE(f.pan->TrackedTouches().empty());
    f.gestures.Add(f.pan);
    f.Frame();  // finger 1 keeps moving
    EXPECT_EQ(f.fires, 1);
    EXPECT_TRUE(f.pan->TrackedTouches().empty());
    f.Frame();  // a new finger goes down
    EXPECT_EQ(f.pan->TrackedTouches().size(), 1u);
    EXPECT_EQ(f.pan->TrackedTouches()[0]->fingerId, 2);
    f.Frame();
    EXPECT_EQ(f.fires, 2);
    // A delta of 20 also shows that finger 1 has no part in the centre: with two tracked fingers
    // the same move would give 10.
    EXPECT_EQ(f.lastDelta, glm::vec2(20, 0));
}

TEST(PanRecognizer, UnsubscribedHandlerIsNotCalled) {
    PanFixture f;
    int other = 0;
    const int id = f.pan->Subscribe([&](PanRecognizer&) { ++other; });
    f.script.Press(1, {0, 0}).Wait().MoveTo(1, {10, 0}).Wait().MoveTo(1, {20, 0});
    f.Frame();
    f.Frame();
    // Both handlers ran in frame 2. From here on only the fixture's own is left, so frame 3 raises
    // fires to 2 and leaves other at 1.
    f.pan->Unsubscribe(id);
    f.Frame();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(f.fires, 2);
}

TEST(PanRecognizer, UnusableSettingsFallBackToDefaults) {
    LogCapture log;
    // Two faults give two warnings: the negative distance is one, and the touch range with its
    // minimum of 3 above its maximum of 2 is the other. The log capture has to exist first,
    // because the constructor does the checking.
    PanRecognizer bad(-1.f, 3, 2);
    EXPECT_FLOAT_EQ(bad.MinPanDistanceCm(), PanRecognizer::kDefaultMinPanDistanceCm);
    EXPECT_EQ(bad.MinimumNumberOfTouches(), 1);
    EXPECT_EQ(bad.MaximumNumberOfTouches(), 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

// Setting a state: 3 and 4 fire the recognised event, 2 and 4 then reset to possible.
class StateProbe : public PanRecognizer {
public:
    using PanRecognizer::SetState;
    int fired = 0;
    int resets = 0;
    GS stateWhenFired = GS::Possible;
    std::size_t trackedWhenFired = 0;

protected:
    // Replaces the call to the subscribers and records what a handler would see at that moment,
    // which is how the test tells firing before the reset from firing after it.
    void fireRecognizedEvent() override {
        ++fired;
        stateWhenFired = State();
        trackedWhenFired = TrackedTouches().size();
    }
    // Does not call the base version, yet the test expects the fingers to be gone after a reset,
    // so clearing them must not depend on this hook.
    void OnReset() override { ++resets; }
};

struct SetStateCase {
    GS state;
    bool fires;
    bool resets;
};

void PrintTo(const SetStateCase& c, std::ostream* os) {
    *os << std::boolalpha << "set " << GestureRecognizerStateName(c.state) << "; expect fires " << c.fires
        << ", resets " << c.resets;
}

class SetStateEffects : public ::testing::TestWithParam<SetStateCase> {};

TEST_P(SetStateEffects, FireAndResetAsTheStateSays) {
    const SetStateCase& c = GetParam();
    InputSystem input;
    input.Feed({InputEventType::TouchDown, 1, 5.f, 5.f});
    StateProbe probe;
    // The touch is handed over directly, without a gesture manager, so that one finger is tracked
    // before the state is set.
    probe.touchesBegan(input.Touches());
    ASSERT_EQ(probe.TrackedTouches().size(), 1u);

    probe.SetState(c.state);
    EXPECT_EQ(probe.fired, c.fires ? 1 : 0);
    if (c.fires) {
        EXPECT_EQ(probe.stateWhenFired, c.state);
        EXPECT_EQ(probe.trackedWhenFired, 1u);  // the handler still sees the fingers
    }
    EXPECT_EQ(probe.resets, c.resets ? 1 : 0);
    // For Recognized the order shows: the event fires while the state is still Recognized and the
    // finger tracked, and by the time SetState returns both are cleared.
    EXPECT_EQ(probe.State(), c.resets ? GS::Possible : c.state);
    EXPECT_EQ(probe.TrackedTouches().size(), c.resets ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Gestures, SetStateEffects,
                         ::testing::Values(SetStateCase{GS::Possible, false, false},
                                           SetStateCase{GS::Began, false, false},
                                           SetStateCase{GS::FailedOrEnded, false, true},
                                           SetStateCase{GS::RecognizedAndStillRecognizing, true, false},
                                           SetStateCase{GS::Recognized, true, true}),
                         [](const auto& info) {
                             // googletest allows only letters, digits and underscores here and
                             // wants unique names; each case has a different state, so the state's
                             // name will do.
                             return test_names::FromText(GestureRecognizerStateName(info.param.state));
                         });

// Pins the numeric values, so that inserting or reordering an enumerator shows up here and not in
// code that works with the plain numbers.
TEST(GestureRecognizerState, NumbersAreTheOnesTheGameUses) {
    EXPECT_EQ(static_cast<int>(GS::Possible), 0);
    EXPECT_EQ(static_cast<int>(GS::Began), 1);
    EXPECT_EQ(static_cast<int>(GS::FailedOrEnded), 2);
    EXPECT_EQ(static_cast<int>(GS::RecognizedAndStillRecognizing), 3);
    EXPECT_EQ(static_cast<int>(GS::Recognized), 4);
}

}  // namespace
}  // namespace brisal
