// The gates of every world with their real animator content: a looping gate keeps opening and
// shutting, a gate a switch opens stays open, a closed one stays a wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Every world's gate chunk, flown at the fastest speed a level of that world flies: the ship keeps
// pace with the camera and can only place itself 2 to 9 units ahead of it, so it reaches the doors
// some time within a window of 7 units / speed and cannot wait longer. Within any such window
// there must be a stretch open wide enough for the ship's body (1.5 wide) that lasts while the ship
// (1.8 long) crosses the doors (1 deep). A gate whose shut stretch grows past that is a wall.
struct GateChunkCase {
    const char* world;
    float fastestLevelSpeed;  // of the level generators that fly this world
};
constexpr GateChunkCase kGateChunks[] = {
    {"Woods", 8}, {"Desert", 9}, {"Forest", 9}, {"Alien", 10}, {"Test", 8},
};

TEST_F(GateContentTest, EveryGateChunkCanBePassedByAShipKeepingPaceWithTheCamera) {
    constexpr float kBandDepth = 9.f - 2.f;
    constexpr float kShipHalfWidth = 0.75f, kShipLength = 1.8f;
    constexpr float kStep = 1.f / 60.f;
    for (const GateChunkCase& c : kGateChunks) {
        SCOPED_TRACE(c.world);
        Object* chunk =
            Instantiate(std::string("Levels/") + c.world + "/Chunk_Gate", Vec3(0), Quat(1, 0, 0, 0));
        ASSERT_NE(chunk, nullptr);
        Transform* gateT = chunk->transform().Find("Gate");
        ASSERT_NE(gateT, nullptr);
        ASSERT_TRUE(gateT->object().GetComponent<ObstacleGate>()->isLooping);
        Transform* left = gateT->Find("DoorLeft");
        Transform* right = gateT->Find("DoorRight");
        ASSERT_TRUE(left && right && left->Find("Panel") && right->Find("Panel"));
        const Vec3 gateScale = gateT->localScale();
        const float panelHalf = 0.5f * left->Find("Panel")->localScale().x;
        const float doorDepth = right->Find("Panel")->localScale().z * gateScale.z;
        // The doorway's half width in the world: the nearer door's inner edge from the middle.
        auto doorway = [&] {
            const float inner = std::min(-left->localPosition().x, right->localPosition().x) - panelHalf;
            return inner * gateScale.x;
        };
        Frames(1, kStep);
        // Three cycles of the loop, after a first one to settle.
        const float cycle = gateT->object().GetComponent<Animator>()->GetCurrentStateLength();
        ASSERT_GT(cycle, 0);
        Frames(static_cast<int>(cycle / kStep), kStep);
        float shut = 0, longestShut = 0, open = 0, longestOpen = 0;
        for (int i = 0; i < static_cast<int>(3 * cycle / kStep); ++i) {
            Frames(1, kStep);
            if (doorway() > kShipHalfWidth) {
                open += kStep, shut = 0;
            } else {
                shut += kStep, open = 0;
            }
            longestShut = std::max(longestShut, shut);
            longestOpen = std::max(longestOpen, open);
        }
        const float window = kBandDepth / c.fastestLevelSpeed;
        const float crossing = (kShipLength + doorDepth) / c.fastestLevelSpeed;
        EXPECT_LE(longestShut + crossing, window) << "shut for " << longestShut << " s";
        EXPECT_GE(longestOpen, crossing);
        engine().Destroy(chunk);
    }
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace brisal::testing
