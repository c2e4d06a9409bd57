/*
 * Drives a GestureManager with scripted fingers and checks which recognisers are called, in what
 * order and with which touches. The script feeds events into an InputSystem, the manager reads
 * that system in Update, and each Recorder writes its touch callbacks into a journal shared by the
 * whole test. Hooks on Recorder let a test add or remove recognisers from inside a callback, while
 * the manager is still feeding the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/input/GestureManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouchSource.h"

namespace brisal {
namespace {

// Writes every call it gets into a shared journal, e.g. "a began 2" or "b moved 1".
class Recorder : public GestureRecognizer {
public:
    Recorder(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}

    // The journal line is written and the touches are tracked before onBegan runs, so a hook finds
    // the recogniser already following them. The return value decides whether later recognisers
    // get to see these touches.
    bool touchesBegan(const TouchList& touches) override {
        Write("began", touches);
        for (const TouchRef& t : touches) AddTrackedTouch(t);
        if (onBegan) onBegan();
        return claims;
    }
    void touchesMoved(const TouchList& touches) override {
        Write("moved", touches);
        if (onMoved) onMoved();
    }
    void touchesEnded(const TouchList& touches) override { Write("ended", touches); }

    bool claims = false;
    std::function<void()> onBegan;
    std::function<void()> onMoved;

private:
    void Write(const char* what, const TouchList& touches) {
        std::string line = name_ + " " + what;
        for (const TouchRef& t : touches) line += " " + std::to_string(t->fingerId);
        journal_.push_back(line);
    }

    std::string name_;
    std::vector<std::string>& journal_;
};

class GestureManagerTest : public ::testing::Test {
protected:
    // The order matters: the clock opens the frame, the script adds its events, and only then do
    // the gestures read the result. Updating before the feed would miss this frame's events.
    void Frame() {
        ++frame_;
        input.BeginFrame(frame_ / 60.0);
        script.FeedFrame(input);
        gestures.Update(input);
    }

    // The manager keeps a registered recogniser alive, so a test may ignore the result; holding on
    // to it lets the test inspect the recorder after removal.
    std::shared_ptr<Recorder> Make(const char* name) {
        auto r = std::make_shared<Recorder>(name, journal);
        gestures.Add(r);
        return r;
    }

    InputSystem input;
    GestureManager gestures;
    ScriptedTouchSource script;
    std::vector<std::string> journal;
    int frame_ = 0;
};

TEST_F(GestureManagerTest, FeedsBeganThenMovedThenEndedToEveryRecogniserInOrder) {
    Make("a");
    Make("b");
    script.Press(1, {0, 0}).Press(3, {0, 0}).Press(4, {0, 0}).Wait(2);
    script.Press(2, {0, 0}).MoveTo(1, {5, 0}).Release(3).Cancel(4);
    Frame();
    Frame();  // nothing happens: no calls at all
    journal.clear();
    Frame();
    // One phase reaches both recognisers before the next phase starts, and cancelled finger 4
    // arrives together with released finger 3.
    EXPECT_EQ(journal, (std::vector<std::string>{"a began 2", "b began 2", "a moved 1", "b moved 1",
                                                 "a ended 3 4", "b ended 3 4"}));
}

TEST_F(GestureManagerTest, ClaimedTouchesAreHiddenFromLaterRecognisers) {
    auto a = Make("a");
    Make("b");
    a->claims = true;
    script.Press(1, {0, 0});
    Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"a began 1"});
}

TEST_F(GestureManagerTest, RemovalInsideAHandlerStopsFurtherCallsAndResetsAfterTheFrame) {
    auto a = Make("a");
    auto b = Make("b");
    std::size_t trackedDuringHandler = 0;
    // This runs in the moved phase, with the end of finger 2 still to be delivered, so the journal
    // also shows that removal cuts off the phases that follow.
    a->onMoved = [&] {
        gestures.RemoveAll();
        trackedDuringHandler = a->TrackedTouches().size();
    };
    script.Press(1, {0, 0}).Press(2, {0, 0}).Wait().MoveTo(1, {5, 0}).Release(2);
    Frame();
    journal.clear();
    Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"a moved 1"});
    EXPECT_EQ(trackedDuringHandler, 2u);  // not pulled away while still inside the handler
    EXPECT_TRUE(a->TrackedTouches().empty());
    EXPECT_TRUE(b->TrackedTouches().empty());
    EXPECT_EQ(gestures.Count(), 0u);
}

TEST_F(GestureManagerTest, RecogniserAddedDuringFeedingStartsNextFrame) {
    auto a = Make("a");
    std::shared_ptr<Recorder> late;
    a->onBegan = [&] {
        // The hook runs again for finger 2, and the guard keeps it from registering another
        // recogniser then.
        if (!late) late = Make("late");
    };
    script.Press(1, {0, 0}).Wait().Press(2, {0, 0});
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a began 1", "a began 2", "late began 2"}));
}

TEST_F(GestureManagerTest, RemoveOneLeavesTheOthers) {
    auto a = Make("a");
    auto b = Make("b");
    gestures.Remove(*a);
    EXPECT_FALSE(gestures.Contains(*a));
    EXPECT_TRUE(gestures.Contains(*b));
    script.Press(1, {0, 0});
    Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"b began 1"});
    gestures.Remove(*a);  // not registered: nothing happens
    EXPECT_EQ(gestures.Count(), 1u);
}

TEST_F(GestureManagerTest, MissingOrDuplicateRegistrationIsRefused) {
    auto a = Make("a");
    LogCapture log;
    // Each of the two refused calls logs one warning and leaves the count at the one from Make.
    gestures.Add(nullptr);
    gestures.Add(a);
    EXPECT_EQ(gestures.Count(), 1u);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST_F(GestureManagerTest, RecognisersReadTheFramesScreenDensity) {
    auto a = Make("a");
    input.SetPixelsPerCmOverride(42.f);
    Frame();
    EXPECT_FLOAT_EQ(a->PixelsPerCm(), 42.f);
}

}  // namespace
}  // namespace brisal
