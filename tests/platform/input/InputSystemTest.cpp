/*
 * Drives the input system with made-up touch, key, gamepad and display values and checks what it
 * reports frame by frame. Time comes from BeginFrame, and events fed after it belong to that
 * frame, so the order of these two calls decides what each check sees. The touch tests mostly go
 * through a scripted source that queues finger actions per frame; the others feed events directly,
 * often to a system of their own. Bad input must leave the earlier state in place and write a log
 * line, which a log capture opened just before it picks up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestNames.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedTouchSource.h"

namespace brisal {
namespace {

// 0.02 seconds, the step behind the expected delta times.
constexpr double kFrame = 1.0 / 50.0;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

InputEvent TouchEvent(InputEventType type, std::int64_t finger, float x, float y) {
    InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent KeyEvent(InputEventType type, int key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

class InputSystemTest : public ::testing::Test {
protected:
    // One frame: the clock advances, then the script's next frame of events goes in.
    void Frame() {
        // Counted up first, so the first frame is at 0.02 s. BeginFrame has to come before the
        // feed: it ends the states that last one frame, and events fed ahead of it would belong to
        // the frame before.
        ++frame_;
        input.BeginFrame(frame_ * kFrame);
        script.FeedFrame(input);
    }

    InputSystem input;
    ScriptedTouchSource script;
    int frame_ = 0;
};

TEST_F(InputSystemTest, TouchGoesThroughItsPhasesWithDeltaTimes) {
    // Only Wait moves on to a later frame here: the finger goes down in frame 1, moves in frames 3
    // and 4 and lifts in frame 5.
    script.Press(1, {100, 200}).Wait(2).MoveTo(1, {110, 195}).Wait().MoveTo(1, {115, 195}).Wait().Release(1);

    Frame();
    // The handle follows the live record, so it is fetched once and read again after each frame.
    TouchRef touch = input.FindTouch(1);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->phase, TouchPhase::Began);
    EXPECT_EQ(touch->position, glm::vec2(100, 200));
    EXPECT_FLOAT_EQ(touch->deltaTime, 0.f);

    Frame();
    EXPECT_EQ(touch->phase, TouchPhase::Stationary);
    EXPECT_NEAR(touch->deltaTime, kFrame, 1e-6);  // resting: time since it went down

    Frame();
    EXPECT_EQ(touch->phase, TouchPhase::Moved);
    EXPECT_EQ(touch->deltaPosition, glm::vec2(10, -5));
    EXPECT_NEAR(touch->deltaTime, 2 * kFrame, 1e-6);  // since the touch-down two frames ago

    Frame();
    EXPECT_EQ(touch->phase, TouchPhase::Moved);
    EXPECT_EQ(touch->deltaPosition, glm::vec2(5, 0));
    // Counted from the previous move, one frame back, and no longer from the touch-down.
    EXPECT_NEAR(touch->deltaTime, kFrame, 1e-6);

    Frame();
    EXPECT_EQ(touch->phase, TouchPhase::Ended);
    // Release is given no position, so the finger ends where its last move left it.
    EXPECT_EQ(touch->position, glm::vec2(115, 195));

    Frame();
    EXPECT_FALSE(input.FindTouch(1));
    EXPECT_TRUE(input.Touches().empty());
    // A holder of the record still reads the finger's last state.
    EXPECT_EQ(touch->phase, TouchPhase::Ended);
}

TEST_F(InputSystemTest, SeveralMovesInOneFrameAddUp) {
    script.Press(1, {0, 0}).Wait();
    Frame();
    // A second frame takes the finger past Began; moves fed in the touch-down frame would be held
    // back instead of showing at once.
    Frame();
    input.Feed(TouchEvent(InputEventType::TouchMove, 1, 3, 0));
    input.Feed(TouchEvent(InputEventType::TouchMove, 1, 3, 4));
    TouchRef touch = input.FindTouch(1);
    EXPECT_EQ(touch->phase, TouchPhase::Moved);
    EXPECT_EQ(touch->position, glm::vec2(3, 4));
    // The steps are summed, (3, 0) + (0, 4); keeping only the last one would give (0, 4).
    EXPECT_EQ(touch->deltaPosition, glm::vec2(3, 4));
}

TEST_F(InputSystemTest, MoveToSameSpotLeavesTouchStationary) {
    script.Press(1, {5, 5}).Wait().MoveTo(1, {5, 5});
    Frame();
    Frame();
    // A move event alone does not make a touch Moved; the position has to change.
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
}

// Whatever arrives in the touch-down frame, the finger shows Began for one whole frame first.
TEST_F(InputSystemTest, TapInsideOneFrameStillShowsEveryPhase) {
    script.Press(1, {10, 10}).MoveTo(1, {20, 10}).Release(1);

    Frame();
    ASSERT_TRUE(input.FindTouch(1));
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(10, 10));

    Frame();
    // The move and the release were held over from the first frame and are both applied now. The
    // finger therefore ends at (20, 10), and no frame shows it as Moved.
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(20, 10));

    Frame();
    EXPECT_FALSE(input.FindTouch(1));
}

TEST_F(InputSystemTest, SameFingerDownAgainInItsEndFrameStartsAFreshTouchNextFrame) {
    // The release and the second press fall in the same frame. The old touch shows Ended there,
    // and the new press waits one frame, so neither phase is lost.
    script.Press(1, {10, 10}).Wait().Release(1).Press(1, {50, 50});
    Frame();
    TouchRef first = input.FindTouch(1);
    Frame();
    EXPECT_EQ(first->phase, TouchPhase::Ended);
    Frame();
    TouchRef second = input.FindTouch(1);
    ASSERT_TRUE(second);
    // A new record is made for the same finger id, so a holder of the first one does not see its
    // ended touch come back to life.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->phase, TouchPhase::Began);
    EXPECT_EQ(second->position, glm::vec2(50, 50));
}

TEST_F(InputSystemTest, TouchesAreListedInTouchDownOrderWithTheMouseAsFingerZero) {
    script.Press(7, {1, 1}).Press(0, {2, 2}).Press(3, {3, 3});
    Frame();
    ASSERT_EQ(input.Touches().size(), 3u);
    // Finger 0 went down second and is listed second: neither its id nor its role as the mouse
    // moves it to the front.
    EXPECT_EQ(input.Touches()[0]->fingerId, 7);
    EXPECT_EQ(input.Touches()[1]->fingerId, 0);
    EXPECT_EQ(input.Touches()[2]->fingerId, 3);
}

TEST_F(InputSystemTest, ScriptedMoveOverFramesStepsEvenly) {
    // 30 units over 3 frames make steps of 10. The Wait puts the first step in the frame after the
    // touch-down.
    script.Press(1, {0, 0}).Wait().MoveTo(1, {30, 0}, 3);
    Frame();
    for (float x : {10.f, 20.f, 30.f}) {
        Frame();
        EXPECT_FLOAT_EQ(input.FindTouch(1)->position.x, x);
        EXPECT_FLOAT_EQ(input.FindTouch(1)->deltaPosition.x, 10.f);
    }
    EXPECT_TRUE(script.Done());
}

TEST_F(InputSystemTest, ReleaseAllCancelsFingersAndReleasesKeys) {
    script.Press(1, {0, 0}).Wait();
    Frame();
    input.Feed(KeyEvent(InputEventType::KeyDown, keys::kLeftShift));
    Frame();
    // Takes effect at once, without a new frame. The touch stays listed as Cancelled and the key
    // reads as released for the rest of this frame, so code that reads them later in the frame
    // still sees the end.
    input.ReleaseAll();
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Cancelled);
    EXPECT_TRUE(input.KeyReleased(keys::kLeftShift));
    EXPECT_FALSE(input.KeyHeld(keys::kLeftShift));
    Frame();
    EXPECT_TRUE(input.Touches().empty());
}

struct BadTouchCase {
    const char* name;
    InputEvent event;
    const char* logLine;
};

void PrintTo(const BadTouchCase& c, std::ostream* os) {
    *os << c.name << ": event type " << static_cast<int>(c.event.type) << " of finger " << c.event.fingerId
        << " at (" << c.event.x << ", " << c.event.y << ") -> a log line with \"" << c.logLine << "\"";
}

class BadTouchEvents : public ::testing::TestWithParam<BadTouchCase> {};

// The held finger 1 is the witness: whatever the bad event names, its position and phase must stay
// as they were.
TEST_P(BadTouchEvents, AreLoggedAndLeaveTheHeldFingerAlone) {
    InputSystem input;
    input.BeginFrame(0.0);
    input.Feed(TouchEvent(InputEventType::TouchDown, 1, 10, 10));
    // Takes finger 1 past Began, so a wrongly applied event would show now instead of being held
    // over.
    input.BeginFrame(kFrame);
    LogCapture log;
    input.Feed(GetParam().event);
    EXPECT_TRUE(log.ContainsSubstring(GetParam().logLine)) << GetParam().name;
    ASSERT_TRUE(input.FindTouch(1));
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(10, 10));
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
}

// Finger 2 is not down, so its move, up and cancel have nothing to act on. NaN appears once in x
// and once in y, because either coordinate alone must be enough to refuse the event.
INSTANTIATE_TEST_SUITE_P(
    Input, BadTouchEvents,
    ::testing::Values(
        BadTouchCase{"move of unknown finger", TouchEvent(InputEventType::TouchMove, 2, 5, 5), "not down"},
        BadTouchCase{"up of unknown finger", TouchEvent(InputEventType::TouchUp, 2, 5, 5), "not down"},
        BadTouchCase{"cancel of unknown finger", TouchEvent(InputEventType::TouchCancel, 2, 5, 5),
                     "not down"},
        BadTouchCase{"down at NaN", TouchEvent(InputEventType::TouchDown, 2, kNaN, 5), "non-finite"},
        BadTouchCase{"move to NaN", TouchEvent(InputEventType::TouchMove, 1, 5, kNaN), "non-finite"},
        BadTouchCase{"second down of held finger", TouchEvent(InputEventType::TouchDown, 1, 10, 10),
                     "already down"}),
    test_names::ByName{});

TEST_F(InputSystemTest, EndAtNaNPositionStillEndsTheTouchWhereItWas) {
    script.Press(1, {10, 10}).Wait();
    Frame();
    Frame();
    LogCapture log;
    // Unlike a down or a move, an end must not be dropped for its bad coordinates, or the finger
    // would stay held. Only the position is ignored.
    input.Feed(TouchEvent(InputEventType::TouchUp, 1, kNaN, kNaN));
    EXPECT_TRUE(log.ContainsSubstring("non-finite"));
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(10, 10));
}

TEST_F(InputSystemTest, FingersBeyondTheLimitAreIgnored) {
    // Ids 0 to kMaxTouches - 1 fill the list, so finger 99 is one too many. This needs kMaxTouches
    // to stay below 100, or 99 would be among the accepted ids.
    for (std::int64_t f = 0; f < static_cast<std::int64_t>(InputSystem::kMaxTouches); ++f)
        script.Press(f, {1, 1});
    script.Press(99, {1, 1});
    LogCapture log;
    Frame();
    EXPECT_EQ(input.Touches().size(), InputSystem::kMaxTouches);
    EXPECT_FALSE(input.FindTouch(99));
    EXPECT_TRUE(log.ContainsSubstring("fingers down"));
}

TEST_F(InputSystemTest, FrameTimeGoingBackIsRefused) {
    input.BeginFrame(1.0);
    LogCapture log;
    input.BeginFrame(0.5);
    EXPECT_DOUBLE_EQ(input.Now(), 1.0);
    // NaN compares false with every number, so a plain "earlier than now" test would let it
    // through; it has to be refused in its own right.
    input.BeginFrame(std::nan(""));
    EXPECT_DOUBLE_EQ(input.Now(), 1.0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

// Keys: what a frame's events leave as pressed, held and released, and the frame after.
struct KeyCase {
    const char* name;
    std::vector<InputEventType> events;  // fed in one frame, for the Space key
    // Down and released mark changes within the frame, while held is the state after its last
    // event. That is why a tap expects down and released together but not held.
    bool down, held, released;           // in that frame
    bool heldNextFrame;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << std::boolalpha << c.name << ": " << c.events.size() << " events; expect down " << c.down
        << ", held " << c.held << ", released " << c.released << ", held next frame " << c.heldNextFrame;
}

class KeyStates : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStates, FollowTheFramesEvents) {
    const KeyCase& c = GetParam();
    InputSystem input;
    input.BeginFrame(0.0);
    // All events go in without a new frame between them, so their order within the frame is what
    // is tested.
    for (InputEventType type : c.events) input.Feed(KeyEvent(type, keys::kSpace));
    EXPECT_EQ(input.KeyDown(keys::kSpace), c.down) << c.name;
    EXPECT_EQ(input.KeyHeld(keys::kSpace), c.held) << c.name;
    EXPECT_EQ(input.KeyReleased(keys::kSpace), c.released) << c.name;
    // A key that got no event must not pick up the state of another.
    EXPECT_FALSE(input.KeyDown(keys::kReturn));
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.KeyDown(keys::kSpace)) << c.name;
    EXPECT_FALSE(input.KeyReleased(keys::kSpace)) << c.name;
    EXPECT_EQ(input.KeyHeld(keys::kSpace), c.heldNextFrame) << c.name;
}

using T = InputEventType;
// Two downs in a row still count as one press. An up with no down before it leaves no trace, not
// even a release.
INSTANTIATE_TEST_SUITE_P(Input, KeyStates,
                         ::testing::Values(KeyCase{"press", {T::KeyDown}, true, true, false, true},
                                           KeyCase{
                                               "repeat", {T::KeyDown, T::KeyDown}, true, true, false, true},
                                           KeyCase{"tap", {T::KeyDown, T::KeyUp}, true, false, true, false},
                                           KeyCase{"up unseen down", {T::KeyUp}, false, false, false, false}),
                         test_names::ByName{});

TEST(InputKeys, RepeatOfAHeldKeyIsNotANewPress) {
    InputSystem input;
    input.BeginFrame(0.0);
    input.Feed(KeyEvent(InputEventType::KeyDown, keys::kSpace));
    input.BeginFrame(kFrame);
    // Systems repeat the down event while a key is held. In a later frame it must not start a
    // second press, or one long hold would fire an action again and again.
    input.Feed(KeyEvent(InputEventType::KeyDown, keys::kSpace));
    EXPECT_FALSE(input.KeyDown(keys::kSpace));
    EXPECT_TRUE(input.KeyHeld(keys::kSpace));
    input.Feed(KeyEvent(InputEventType::KeyUp, keys::kSpace));
    EXPECT_TRUE(input.KeyReleased(keys::kSpace));
}

TEST(InputKeys, BackKeyIsPressedForOneFrame) {
    // Three different events count as back. Each gets its own input system, so one press cannot
    // hide that the next was missed.
    for (InputEvent event :
         {KeyEvent(InputEventType::Back, 0), KeyEvent(InputEventType::KeyDown, keys::kEscape),
          KeyEvent(InputEventType::KeyDown, keys::kAndroidBack)}) {
        InputSystem input;
        input.BeginFrame(0.0);
        EXPECT_FALSE(input.BackPressed());
        input.Feed(event);
        EXPECT_TRUE(input.BackPressed()) << "key " << event.key;
        input.BeginFrame(kFrame);
        EXPECT_FALSE(input.BackPressed()) << "key " << event.key;
    }
    InputSystem input;
    input.Feed(KeyEvent(InputEventType::KeyDown, keys::kReturn));
    EXPECT_FALSE(input.BackPressed());
}

TEST(InputGamepad, LeftStickIsClampedAndBadAxesIgnored) {
    InputSystem input;
    InputEvent e;
    e.type = InputEventType::GamepadAxis;
    e.axis = 0;
    // Past the end of the stick's range, so it is cut to 1; the -0.25 on the other axis is within
    // range and passes unchanged.
    e.value = 1.5f;
    input.Feed(e);
    e.axis = 1;
    e.value = -0.25f;
    input.Feed(e);
    EXPECT_EQ(input.LeftStick(), glm::vec2(1.f, -0.25f));

    LogCapture log;
    e.axis = 4;
    // The event still carries the valid -0.25, so it can only be refused for its axis number. The
    // next one has a good axis and a NaN value, and the stick must keep its last good position
    // through both.
    input.Feed(e);
    e.axis = 0;
    e.value = kNaN;
    input.Feed(e);
    EXPECT_EQ(input.LeftStick(), glm::vec2(1.f, -0.25f));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST(InputDensity, ComesFromTheDisplayUnlessOverridden) {
    InputSystem input;
    // Before a display reports anything, 160 dpi is assumed: 160 / 2.54 is about 63 pixels per cm.
    EXPECT_FLOAT_EQ(input.PixelsPerCm(), 160.f / 2.54f);
    input.SetDisplayDpi(320.f);
    EXPECT_FLOAT_EQ(input.PixelsPerCm(), 320.f / 2.54f);
    input.SetPixelsPerCmOverride(50.f);
    EXPECT_FLOAT_EQ(input.PixelsPerCm(), 50.f);
    input.SetDisplayDpi(96.f);  // the override still wins
    EXPECT_FLOAT_EQ(input.PixelsPerCm(), 50.f);
    // Lifting the override brings back the 96 dpi set while it was active, so display changes are
    // remembered even when they have no effect yet.
    input.SetPixelsPerCmOverride(std::nullopt);
    EXPECT_FLOAT_EQ(input.PixelsPerCm(), 96.f / 2.54f);
}

TEST(InputDensity, UnusableValuesAreRefused) {
    InputSystem input;
    input.SetDisplayDpi(200.f);
    LogCapture log;
    // Each of the four values is refused with a warning and the 200 stays. The bad override below
    // adds the fifth.
    for (float dpi : {0.f, -5.f, kNaN, std::numeric_limits<float>::infinity()}) input.SetDisplayDpi(dpi);
    EXPECT_FLOAT_EQ(input.DisplayDpi(), 200.f);
    input.SetPixelsPerCmOverride(40.f);
    // The 40 set just before is dropped too: the result is 200 / 2.54, about 78.7, and not the
    // last good override.
    input.SetPixelsPerCmOverride(0.f);  // a bad setting falls back to the display, not to zero
    EXPECT_FLOAT_EQ(input.PixelsPerCm(), 200.f / 2.54f);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5);
}

TEST(TouchScript, ActionsOnFingersThatAreNotDownAreDropped) {
    ScriptedTouchSource script;
    LogCapture log;
    // Mistakes are caught while the script is written, not when it is fed. Nothing is queued, so
    // the script counts as done without a single frame.
    script.MoveTo(4, {1, 1}).Release(4).Cancel(4).Press(4, {kNaN, 0});
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 4);
    // The refused NaN press left the finger up, so the first press here is accepted. The second
    // finds it down and is dropped, which keeps the position at (1, 1).
    script.Press(4, {1, 1}).Press(4, {2, 2});
    EXPECT_EQ(script.FingerPosition(4), glm::vec2(1, 1));
}

}  // namespace
}  // namespace brisal
