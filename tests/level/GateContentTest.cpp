// The gates of every world with their real animator content: a looping gate keeps opening and
// shutting, a gate a switch opens stays open, a closed one stays a wall.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "level/ObstacleGate.h"
#include "platform/engine/ContentRefs.h"
#include "platform/render/Animator.h"

namespace brisal::testing {
namespace {

constexpr const char* kWorlds[] = {"Woods", "Desert", "Forest", "Alien", "Test"};
constexpr float kFrame = 0.1f;

class GateContentTest : public GameTest {
protected:
    // Door positions (local x of the left door) in the gate clips: shut at -0.75, open at -3.
    static bool Shut(const Object& door) { return door.transform().localPosition().x > -0.8f; }
    static bool Open(const Object& door) { return door.transform().localPosition().x < -2.95f; }

    Object* MakeGate(const std::string& world) {
        Object* gate = Instantiate("Levels/" + world + "/Props/Gate", Vec3(0), Quat(1, 0, 0, 0));
        Frames(1, kFrame);
        return gate;
    }
    static Object* LeftDoor(Object& gate) {
        Transform* door = gate.transform().Find("DoorLeft");
        return door ? &door->object() : nullptr;
    }
};

TEST_F(GateContentTest, LoopingGatesOpenAndShutOverAndOver) {
    for (const char* world : kWorlds) {
        SCOPED_TRACE(world);
        Object* gate = MakeGate(world);
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(gate->GetComponent<ObstacleGate>()->isLooping);
        Object* door = LeftDoor(*gate);
        ASSERT_NE(door, nullptr);
        // Ten seconds hold three whole cycles of the 3-second loop.
        int opened = 0, shut = 0;
        bool wasOpen = false;
        for (int i = 0; i < 100; ++i) {
            Frames(1, kFrame);
            EXPECT_TRUE(gate->GetComponent<Animator>()->IsInState("Gate01_Looped")) << i * kFrame << " s";
            if (!wasOpen && Open(*door)) ++opened, wasOpen = true;
            if (wasOpen && Shut(*door)) ++shut, wasOpen = false;
        }
        EXPECT_GE(opened, 3);
        EXPECT_GE(shut, 3);
        engine().Destroy(gate);
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(GateContentTest, AShutGateStaysShutUntilItsSwitchOpensItAndThenStaysOpen) {
    for (const char* world : kWorlds) {
        SCOPED_TRACE(world);
        Object* gate = MakeGate(world);
        ASSERT_NE(gate, nullptr);
        ObstacleGate& script = *gate->GetComponent<ObstacleGate>();
        Object* door = LeftDoor(*gate);
        ASSERT_NE(door, nullptr);
        script.closeGate();
        for (int i = 0; i < 50; ++i) {
            Frames(1, kFrame);
            ASSERT_TRUE(Shut(*door)) << i * kFrame << " s after closing";
        }
        script.openGate();
        Frames(15, kFrame);  // the doors take a second to slide open
        for (int i = 0; i < 50; ++i) {
            Frames(1, kFrame);
            ASSERT_TRUE(Open(*door)) << i * kFrame << " s after opening";
        }
        engine().Destroy(gate);
    }
}

}  // namespace
}  // namespace brisal::testing
