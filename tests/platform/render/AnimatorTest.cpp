/*
 * These tests load controllers and clips written as JSON assets, build a small object tree around
 * an Animator, and step the engine in fixed frames to watch what comes out. Content flows one way:
 * clips hold keyed tracks, a controller names the clips and joins states by transitions, and the
 * animator poses the child objects that the track paths name. Tests steer it through triggers,
 * bools, direct play calls and a speed factor, then read back the state name, the time and the
 * child transforms. Assets must be written before the object that uses them is instantiated, and
 * each new door gets its own asset path because loaded files stay cached.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "platform/engine/ContentRefs.h"
#include "platform/render/Animator.h"
#include "platform/render/EffectsTypes.h"

namespace brisal {
namespace {

// A power of two, so the step is exact in binary and sums of it do not drift: 32 frames make
// precisely 0.5 s. That lets the tests compare times and positions with tight tolerances.
constexpr float kDt = 1.f / 64.f;

// A door that slides open on a trigger, a hinge that spins while a bool is set, a lamp that blinks.
constexpr const char* kClips = R"({"clips": [
  {"name": "Shut", "length": 1, "tracks": [
    {"path": "Door", "property": "position", "keys": [{"t": 0, "value": [0, 0, 0]}]}]},
  {"name": "Slide", "length": 2, "tracks": [
    {"path": "Door", "property": "position", "keys": [{"t": 2, "value": [-4, 0, 0]}, {"t": 0, "value": [0, 0, 0]}]},
    {"path": "Door/Lamp", "property": "active", "keys": [{"t": 0, "value": true}, {"t": 1, "value": false}]}]},
  {"name": "Open", "length": 1, "tracks": [
    {"path": "Door", "property": "position", "keys": [{"t": 0, "value": [-4, 0, 0]}]},
    {"path": "", "property": "scale", "keys": [{"t": 0, "value": [2, 2, 2]}]}]},
  {"name": "Spin", "length": 1, "loop": true, "tracks": [
    {"path": "Hinge", "property": "rotation", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [0, 360, 0]}]}]}
]})";

// Trigger and bool names become known through the transitions that use them; the "triggers" list
// adds a name that no transition mentions. Sliding plays a 2-second clip at speed 2, so it lasts
// one second of real time before its exit to Open.
constexpr const char* kController = R"({
  "clips": ["Anim/DoorClips"],
  "defaultState": "Shut",
  "states": [{"name": "Shut", "clip": "Shut"}, {"name": "Sliding", "clip": "Slide", "speed": 2},
             {"name": "Open", "clip": "Open"}, {"name": "Spin", "clip": "Spin"}],
  "transitions": [
    {"from": "Shut", "to": "Sliding", "trigger": "Open"},
    {"from": "Sliding", "to": "Open", "exitTime": 1},
    {"from": "any", "to": "Spin", "bool": "Spinning"},
    {"from": "Spin", "to": "Shut", "bool": "Spinning", "value": false}],
  "triggers": ["Unused"]
})";

// Sets up the door's clips and controller for each test. The made_ counter starts at 0 in every
// test, as GoogleTest builds a new fixture object for each one.
class AnimatorTest : public testing::EngineTest {
protected:
    // The controller refers to its clips by the path "Anim/DoorClips", so the name given to
    // WriteAsset here has to match the one inside kController. Types and both files are in place
    // before a test calls MakeDoor.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEffectsTypes();
        WriteAsset("Anim/DoorClips", kClips);
        WriteAsset("Anim/Door", kController);
    }

    // Each call writes a new template: the resource cache keeps the ones already loaded.
    Animator* MakeDoor(const std::string& controller = "Anim/Door") {
        const std::string path = "DoorObject" + std::to_string(made_++);
        // Door starts at (1, 1, 1), a place no clip puts it, so a test can tell an applied pose
        // from an untouched one. The child names must match the track paths in kClips: "Door",
        // "Door/Lamp" and "Hinge".
        WriteAsset(path, R"({"name": "Gate", "components": [{"type": "Animator", "controller": ")" +
                             controller + R"("}], "children": [
            {"name": "Door", "position": [1, 1, 1], "children": [{"name": "Lamp", "active": false}]},
            {"name": "Hinge"}]})");
        Object* o = Instantiate(path);
        // Null when the object could not be instantiated or carries no Animator; tests that expect
        // trouble assert on it first.
        return o ? o->GetComponent<Animator>() : nullptr;
    }
    // The path must name an existing child, since the result of Find is dereferenced at once.
    Transform& Child(Animator* a, const char* path) { return *a->transform().Find(path); }
    int made_ = 0;
    // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting down: 0.25 s
    // gives 16.5, which becomes 16 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
};

// The test runs no frame of its own before checking, so the default state and its pose must
// already be in force when MakeDoor returns. Door has moved from (1, 1, 1) to the Shut key at the
// origin.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithItsPoseApplied) {
    Animator* a = MakeDoor();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->HasController());
    EXPECT_EQ(a->GetCurrentStateName(), "Shut");
    EXPECT_TRUE(a->IsInState("Shut"));
    EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 1.f);
    EXPECT_EQ(Child(a, "Door").localPosition(), Vec3(0.f));
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(AnimatorTest, TriggerStartsAStateAndExitTimeMovesOn) {
    Animator* a = MakeDoor();
    a->SetTrigger("Open");
    // The trigger is acted on during this frame. The new state starts at time 0 in it, which is
    // why the 32 frames that follow give a normalized time of 0.5 and not one frame more.
    Frames(1, kDt);
    EXPECT_EQ(a->GetCurrentStateName(), "Sliding");
    EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 1.f);  // a 2-second clip at speed 2

    Seconds(0.5f);  // at the state's double speed, one second of the two-second clip
    EXPECT_NEAR(a->GetNormalizedTime(), 0.5f, 1e-4f);
    // The Slide keys are listed with t = 2 before t = 0, so this also shows that the order in the
    // file does not matter. At clip second 1, halfway from 0 to -4, x is -2.
    EXPECT_NEAR(Child(a, "Door").localPosition().x, -2.f, 1e-4f);
    EXPECT_FALSE(Child(a, "Door/Lamp").object().activeSelf());  // switched off at 1 s of clip
    // Now 0.75 s into a state that lasts one second, so the exit must not have happened yet.
    Seconds(0.25f);
    EXPECT_TRUE(a->IsInState("Sliding"));

    // This brings the total to 1.25 s, past the exit. Open holds single keys, so its pose is
    // constant and can be compared exactly however long it has been playing.
    Seconds(0.5f);
    EXPECT_EQ(a->GetCurrentStateName(), "Open");
    EXPECT_EQ(Child(a, "Door").localPosition(), Vec3(-4.f, 0.f, 0.f));
    EXPECT_EQ(a->transform().localScale(), Vec3(2.f));  // the "" path animates the animator's own object

    a->SetTrigger("Open");  // no transition leaves Open on this trigger: it waits, then is reset
    Frames(2, kDt);
    EXPECT_TRUE(a->IsInState("Open"));
    a->ResetTrigger("Open");
}

// A trigger outlives both a frame without a matching transition and a direct Play call. Here it is
// set in Open, where nothing takes it, and fires once the animator is back in Shut.
TEST_F(AnimatorTest, TriggerIsConsumedOnlyByATransitionThatTakesIt) {
    Animator* a = MakeDoor();
    a->Play("Open");
    a->SetTrigger("Open");  // nothing in Open uses it; it stays set
    Frames(1, kDt);
    a->Play("Shut");
    Frames(1, kDt);
    EXPECT_EQ(a->GetCurrentStateName(), "Sliding");  // taken from Shut, one frame later
}

// The way in starts from "any" and the way out from Spin, both on the same bool with opposite
// values. While the bool is true the "any" transition keeps matching, even from Spin itself, so it
// must not re-enter the state it leads to.
TEST_F(AnimatorTest, BoolEntersAndLeavesALoopingState) {
    Animator* a = MakeDoor();
    a->SetBool("Spinning", true);
    EXPECT_TRUE(a->GetBool("Spinning"));
    Frames(1, kDt);
    EXPECT_EQ(a->GetCurrentStateName(), "Spin");
    // The clip turns 360 degrees in one second, so 1.25 s gives 450 degrees, read back as 90.
    // Normalized time is not wrapped for a looping state: it stands near 1.25 here.
    Seconds(1.25f);  // past one loop: a quarter turn into the second
    EXPECT_NEAR(Child(a, "Hinge").localEulerAngles().y, 90.f, 1.f);
    EXPECT_GT(a->GetNormalizedTime(), 1.f);
    EXPECT_TRUE(a->IsInState("Spin"));  // the bool stays set: no restart every frame
    a->SetBool("Spinning", false);
    Frames(1, kDt);
    EXPECT_EQ(a->GetCurrentStateName(), "Shut");
}

// The animator's speed multiplies the state's own. Speed 0.5 for 1 s gives 0.5 * 2 * 1 = 1 second
// of clip, the same as speed 1 for 0.5 s, so both reach x = -2. Speed 0 holds the first key at x =
// 0.
TEST_F(AnimatorTest, SpeedScalesPlayback) {
    struct Case {
        float speed;
        float seconds;
        float expectedX;
    } cases[] = {{1.f, 0.5f, -2.f}, {0.5f, 1.f, -2.f}, {0.f, 1.f, 0.f}};  // the state's own speed is 2
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
        Animator* a = MakeDoor();
        a->Play("Sliding");
        a->speed = c.speed;
        Seconds(c.seconds);
        EXPECT_NEAR(Child(a, "Door").localPosition().x, c.expectedX, 1e-4f);
        Destroy(&a->object());
        Frames(1);
    }
}

// No frame runs between the calls, so the reset has to happen inside the SetActive pair. Clearing
// the bool matters as much as the state: left true, it would send the animator to Spin on the next
// frame.
TEST_F(AnimatorTest, ReenablingReturnsToTheDefaultState) {
    Animator* a = MakeDoor();
    a->Play("Open");
    a->SetBool("Spinning", true);
    a->object().SetActive(false);
    a->object().SetActive(true);
    EXPECT_EQ(a->GetCurrentStateName(), "Shut");
    EXPECT_FALSE(a->GetBool("Spinning"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    Animator* a = MakeDoor();
    for (int i = 0; i < 3; ++i) {
        a->Play("Nowhere");
        a->SetTrigger("Knock");
        a->SetBool("Locked", true);
    }
    // The three rounds make nine calls with three unknown names, and the count below allows one
    // warning for each name. Reading the unknown bool gives false and must not add a warning, as
    // it comes before the count.
    EXPECT_EQ(a->GetCurrentStateName(), "Shut");
    EXPECT_FALSE(a->GetBool("Locked"));
    auto warnings = [&] {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of warning lines.
        for (const auto& line : log_.Lines()) n += line.level == LogLevel::Warning;
        return n;
    };
    EXPECT_EQ(warnings(), 3);
    EXPECT_TRUE(log_.Contains("Animator on Gate (Anim/Door.json): no state named \"Nowhere\""));
    EXPECT_TRUE(log_.Contains("Animator on Gate (Anim/Door.json): no trigger named \"Knock\""));
    a->SetTrigger("Unused");  // declared without a transition: known, silent
    EXPECT_EQ(warnings(), 3);
}

TEST_F(AnimatorTest, BadContentIsOneErrorAndAnAnimatorThatDoesNothing) {
    // A null clips entry means that no clip file is written for the case; a null controller
    // selects the default one in the loop, with a single state A playing clip A.
    struct Case {
        const char* name;
        const char* clips;
        const char* controller;
        const char* error;  // part of the one error line
    } cases[] = {
        {"missing clip file", nullptr, R"({"clips": ["Anim/None"], "states": [{"name": "A", "clip": "A"}]})",
         "Anim/None"},
        {"unknown property",
         R"({"clips": [{"name": "A", "tracks": [{"path": "Door", "property": "colour", "keys": []}]}]})",
         nullptr, "Anim/BadClips.json: /clips/0/tracks/0/property: unknown property \"colour\""},
        {"vector key given a flag",
         R"({"clips": [{"name": "A", "tracks": [{"path": "Door", "property": "position", "keys": [{"t": 0, "value": true}]}]}]})",
         nullptr,
         "Anim/BadClips.json: /clips/0/tracks/0/keys/0/value: a \"position\" key's value must be three "
         "numbers"},
        {"key time not a number",
         R"({"clips": [{"name": "A", "tracks": [{"path": "Door", "property": "scale", "keys": [{"t": "soon", "value": [1, 1, 1]}]}]}]})",
         nullptr, "Anim/BadClips.json: /clips/0/tracks/0/keys/0/t: expected a number, got a string"},
        {"zero length", R"({"clips": [{"name": "A", "length": 0}]})", nullptr,
         "Anim/BadClips.json: /clips/0/length: the length must be more than 0 seconds"},
        {"not JSON", "{\"clips\": [", nullptr, "Anim/BadClips"},
        {"state without its clip", R"({"clips": [{"name": "A"}]})",
         R"({"clips": ["Anim/BadClips"], "states": [{"name": "A", "clip": "B"}]})",
         "Anim/BadCtl.json: /states/0/clip: no clip named \"B\""},
        {"transition to nowhere", R"({"clips": [{"name": "A"}]})",
         R"({"clips": ["Anim/BadClips"], "states": [{"name": "A", "clip": "A"}], "transitions": [{"to": "Z", "trigger": "T"}]})",
         "Anim/BadCtl.json: /transitions/0/to: no state named \"Z\""},
        {"transition without a condition", R"({"clips": [{"name": "A"}]})",
         R"({"clips": ["Anim/BadClips"], "states": [{"name": "A", "clip": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "Anim/BadCtl.json: /transitions/0: a transition needs a \"trigger\", a \"bool\" or an \"exitTime\""},
        {"unknown default state", R"({"clips": [{"name": "A"}]})",
         R"({"clips": ["Anim/BadClips"], "defaultState": "Q", "states": [{"name": "A", "clip": "A"}]})",
         "Anim/BadCtl.json: /defaultState: no state named \"Q\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh paths per case: loaded files stay cached for the engine's life.
        const std::string suffix = std::to_string(n++);
        auto rename = [&](std::string text) {
            // The closing quote is part of the search text, which both limits the match to the
            // whole name and ends the loop: once "Anim/BadClips\"" has become "Anim/BadClips3\""
            // it no longer matches. The length 14 counts that quote.
            for (size_t at; (at = text.find("Anim/BadClips\"")) != std::string::npos;)
                text.replace(at, 14, "Anim/BadClips" + suffix + "\"");
            return text;
        };
        if (c.clips) WriteAsset("Anim/BadClips" + suffix, c.clips);
        WriteAsset(
            "Anim/BadCtl" + suffix,
            rename(c.controller ? c.controller
                                : R"({"clips": ["Anim/BadClips"], "states": [{"name": "A", "clip": "A"}]})"));
        // Created anew for each case, so the count of one error covers this case alone.
        LogCapture cap;
        Animator* a = MakeDoor("Anim/BadCtl" + suffix);
        ASSERT_NE(a, nullptr);
        std::string expected = c.error;
        for (const char* stem : {"Anim/BadClips", "Anim/BadCtl"})
            if (size_t at = expected.find(stem); at != std::string::npos)
                expected.insert(at + std::string(stem).size(), suffix);
        // An assertion rather than an expectation, because the next check reads the first error
        // and needs one to exist.
        ASSERT_EQ(cap.Errors().size(), 1u) << (cap.Errors().empty() ? "" : cap.Errors().front());
        EXPECT_NE(cap.Errors().front().find(expected), std::string::npos) << cap.Errors().front();
        EXPECT_FALSE(a->HasController());
        // With its content refused, the animator must take these calls and the frames after them
        // without a further error, and report an empty state name and a length of 0.
        a->Play("A");
        a->SetTrigger("T");
        Frames(2, kDt);
        EXPECT_EQ(a->GetCurrentStateName(), "");
        EXPECT_EQ(a->GetCurrentStateLength(), 0.f);
        EXPECT_EQ(cap.Errors().size(), 1u);
        Destroy(&a->object());
        Frames(1);
    }
}

// The state machine does not depend on the objects it poses. With no Door to move, the trigger
// still leads to Sliding and, one second later, on to Open, well within the 2 s run here.
TEST_F(AnimatorTest, MissingChildIsWarnedAndItsTracksSkipped) {
    WriteAsset("Bare",
               R"({"name": "Bare", "components": [{"type": "Animator", "controller": "Anim/Door"}]})");
    Animator* a = Instantiate("Bare")->GetComponent<Animator>();
    EXPECT_TRUE(log_.Contains(
        "Animator on Bare (Anim/Door.json): no child \"Door\" to animate; its tracks are skipped"));
    a->SetTrigger("Open");
    Seconds(2.f);
    EXPECT_EQ(a->GetCurrentStateName(), "Open");
}

TEST_F(AnimatorTest, GateAssetHasTheStatesTheGameCallsFor) {
    for (const char* path : {"Animations/Gate01", "Animations/Gate01Controller"}) {
        // The shipped files are copied into the test's assets under their own paths, so that the
        // controller finds its clips by the name it uses. The stream iterators copy every
        // character, white space included.
        std::ifstream in(std::string(BRISAL_ASSET_DIR) + "/" + path + ".json");
        ASSERT_TRUE(in.good()) << path;
        WriteAsset(path, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    WriteAsset(
        "Gate",
        R"({"name": "Gate", "components": [{"type": "Animator", "controller": "Animations/Gate01Controller"}],
        "children": [{"name": "DoorLeft"}, {"name": "DoorRight"}, {"name": "Light"}]})");
    Animator* a = Instantiate("Gate")->GetComponent<Animator>();
    ASSERT_TRUE(a->HasController());
    EXPECT_TRUE(log_.Errors().empty());
    // No frame runs inside the loop, so Play has to switch state at once. The length check catches
    // a state that exists but has nothing to play.
    for (const char* state : {"Gate01_Looped", "Gate01_Closed", "Gate01_Opened"}) {
        a->Play(state);
        EXPECT_TRUE(a->IsInState(state));
        EXPECT_GT(a->GetCurrentStateLength(), 0.f);
    }
    a->Play("Gate01_Opened");
    // By now both leaves have reached their open places, 3 units to either side. The children were
    // given no position in the JSON, so the offsets come from the clip.
    Seconds(1.5f);
    EXPECT_NEAR(a->transform().Find("DoorLeft")->localPosition().x, -3.f, 1e-4f);
    EXPECT_NEAR(a->transform().Find("DoorRight")->localPosition().x, 3.f, 1e-4f);
}

}  // namespace
}  // namespace brisal
