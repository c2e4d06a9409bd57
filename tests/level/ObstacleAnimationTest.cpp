/*
 * Checks that gates and animated obstacles pass their state and speed on to an animator. The
 * fixture writes one controller shared by all the templates and creates a SlowMotion component
 * whose fields the tests set directly. A test instantiates its templates, runs steps so the
 * components find their animators, then switches a gate or the slow motion and reads the animator
 * back. A changed factor needs one step to arrive, so speeds are read only after that step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "level/AnimatedObstacle.h"
#include "level/ObstacleGate.h"
#include "platform/render/Animator.h"
#include "platform/render/EffectsTypes.h"
#include "ship/SlowMotion.h"

namespace brisal::testing {
namespace {

// Frames of one physics step each, so the gate's per-step speed and the animator's per-frame
// advance take turns.
constexpr float kStep = 0.02f;

class ObstacleAnimationTest : public LevelTest {
protected:
    // The base set-up comes first, since the assets and the SlowMotion object below need its
    // engine.
    void SetUp() override {
        LevelTest::SetUp();
        RegisterEffectsTypes();
        // Three gate states, each a 4-second loop, so the progress through one shows the speed.
        WriteAsset("T/GateClips", R"({"clips": [
            {"name": "Closed", "length": 4, "loop": true, "tracks": []},
            {"name": "Opened", "length": 4, "loop": true, "tracks": []},
            {"name": "Looped", "length": 4, "loop": true, "tracks": []}]})");
        // The default state is the closed one, so a looping gate reaches its looped state only if
        // the gate script switches it there.
        WriteAsset("T/GateController", R"({"clips": ["T/GateClips"], "defaultState": "Gate01_Closed",
            "states": [{"name": "Gate01_Closed", "clip": "Closed"}, {"name": "Gate01_Opened", "clip": "Opened"},
                       {"name": "Gate01_Looped", "clip": "Looped"}]})");
        // The animator sits on a child here and on the gate itself in the next template, so both
        // places are covered.
        WriteAsset("T/Gate", R"({"name": "Gate", "components": [{"type": "ObstacleGate", "isLooping": true}],
            "children": [{"name": "Doors", "components": [{"type": "Animator", "controller": "T/GateController"}]}]})");
        WriteAsset("T/ClosedGate", R"({"name": "Gate", "components": [
            {"type": "Animator", "controller": "T/GateController"}, {"type": "ObstacleGate"}]})");
        WriteAsset("T/Spinner", R"({"name": "Spinner", "components": [
            {"type": "Animator", "controller": "T/GateController"}, {"type": "AnimatedObstacle"}]})");
        slowMotion_ = engine().CreateObject("SlowMotion")->AddComponent<SlowMotion>();
    }

    void Steps(int n) { Frames(n, kStep); }
    // Slow motion as the control switches it: the game factor goes to its slow value and back.
    void SetSlowMotion(bool on) {
        // The slow values are read from the component rather than written here; switching off puts
        // both factors back to exactly 1.
        slowMotion_->isActive = on;
        slowMotion_->gameSpeedMod = on ? slowMotion_->slowMoGameSpeed : 1.f;
        slowMotion_->playerSpeedMod = on ? slowMotion_->slowMoPlayerSpeed : 1.f;
    }
    // Seconds of the current state played over the next n steps.
    static float PlayedOver(Animator& a, int n, const std::function<void(int)>& steps) {
        // Normalized time counts in state lengths, so 0.25 of a 4-second state is 1 second. The
        // difference holds only if the state does not change meanwhile and the time keeps counting
        // past 1: the last spinner measurement runs from about 3.5 to 4.5 seconds, across the end
        // of the loop.
        const float t0 = a.GetNormalizedTime() * a.GetCurrentStateLength();
        steps(n);
        return a.GetNormalizedTime() * a.GetCurrentStateLength() - t0;
    }

    // Owned by the engine and made anew by each SetUp, so it must not be kept beyond the test's
    // engine.
    SlowMotion* slowMotion_ = nullptr;
};

TEST_F(ObstacleAnimationTest, GateStartsInItsStateAndSwitchesPlaysTheOthers) {
    Object* looping = Instantiate("T/Gate", Vec3(0), Quat(1, 0, 0, 0));
    Object* closed = Instantiate("T/ClosedGate", Vec3(0), Quat(1, 0, 0, 0));
    Steps(1);
    ObstacleGate* gate = looping->GetComponent<ObstacleGate>();
    ASSERT_TRUE(gate->anim);
    // The gate has found the animator on its child by itself during the first step.
    EXPECT_EQ(gate->anim.Get(), looping->GetComponentInChildren<Animator>());
    EXPECT_TRUE(gate->anim->IsInState("Gate01_Looped"));
    EXPECT_TRUE(closed->GetComponent<Animator>()->IsInState("Gate01_Closed"));

    struct Case {
        void (ObstacleGate::*call)();
        const char* state;
    } cases[] = {{&ObstacleGate::openGate, "Gate01_Opened"},
                 {&ObstacleGate::closeGate, "Gate01_Closed"},
                 {&ObstacleGate::loopGate, "Gate01_Looped"}};
    for (const Case& c : cases) {
        (gate->*c.call)();
        // No step runs between the call and this check, so the switch has to show at once.
        EXPECT_EQ(gate->anim->GetCurrentStateName(), c.state);
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ObstacleAnimationTest, GatesAndObstaclesRunAtTheGameFactorWhileSlowMotionRuns) {
    Object* gateObject = Instantiate("T/Gate", Vec3(0), Quat(1, 0, 0, 0));
    Object* spinnerObject = Instantiate("T/Spinner", Vec3(0), Quat(1, 0, 0, 0));
    Steps(2);
    Animator& gate = *gateObject->GetComponentInChildren<Animator>();
    Animator& spinner = *spinnerObject->GetComponent<Animator>();
    auto steps = [this](int n) { Steps(n); };

    // The 0.2 has to match the slowMoGameSpeed that SlowMotion holds, which SetSlowMotion copies.
    // The last phase shows that full speed comes back.
    struct Phase {
        const char* name;
        bool slow;
        float speed;
    } phases[] = {{"before", false, 1}, {"slow motion", true, 0.2f}, {"after", false, 1}};
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.name);
        SetSlowMotion(p.slow);
        Steps(1);  // the factor is picked up on the next step
        EXPECT_FLOAT_EQ(gate.speed, p.speed);
        EXPECT_FLOAT_EQ(spinner.speed, p.speed);
        // Fifty steps are one second of game clock.
        EXPECT_NEAR(PlayedOver(gate, 50, steps), p.speed * 50 * kStep, 1e-3f);
        // The spinner is measured over fifty further steps, after the gate's, so a phase takes 101
        // steps in all. At full speed 1 * 50 * 0.02 gives 1 second played, in slow motion 0.2
        // seconds.
        EXPECT_NEAR(PlayedOver(spinner, 50, steps), p.speed * 50 * kStep, 1e-3f);
    }
}

TEST_F(ObstacleAnimationTest, WithoutAnAnimatorNothingBreaks) {
    WriteAsset("T/BareGate", R"({"name": "BareGate", "components": [{"type": "ObstacleGate"}]})");
    WriteAsset("T/BareObstacle", R"({"name": "BareObstacle", "components": [{"type": "AnimatedObstacle"}]})");
    Object* gate = Instantiate("T/BareGate", Vec3(0), Quat(1, 0, 0, 0));
    Instantiate("T/BareObstacle", Vec3(0), Quat(1, 0, 0, 0));
    // With slow motion on there is a changed factor to hand on, so the steps also cover a speed
    // change that has no animator to go to.
    SetSlowMotion(true);
    Steps(3);
    // Switching state is a separate path to the animator, so it is called as well.
    gate->GetComponent<ObstacleGate>()->openGate();
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace brisal::testing
