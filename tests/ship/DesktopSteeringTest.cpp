#include <gtest/gtest.h>

#include "KeyEvents.h"
#include "ShipFixture.h"
#include "TestNames.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCodes.h"
#include "ship/DesktopSteering.h"

namespace brisal {
namespace {

// What SDL reports as the arrows' keycodes: their scancode with bit 30 set.
constexpr int kArrowRight = scancodes::kRight | keys::kScancodeMask;
constexpr int kArrowUp = scancodes::kUp | keys::kScancodeMask;

class DesktopSteeringTest : public testing::ShipTest {
protected:
    void Press(int scancode, bool down) { testing::QueueScancode(scancode, down); }
    void Stick(float x, float y) {
        for (int axis = 0; axis < 2; ++axis) {
            InputEvent e;
            e.type = InputEventType::GamepadAxis;
            e.axis = axis;
            e.value = axis == 0 ? x : y;
            Input().Queue(e);
        }
    }
    // Where the ship stands against the camera, which the corridor carries forward.
    Vec3 Offset(const Player* p) const {
        return p->object().transform().position() - camera->object().transform().position();
    }
};

struct HeldInput {
    const char* name;
    int scancode;  // where the key sits (0: no key)
    int keycode;   // what the layout prints on it
    Vec2 stick;
    float sideways;  // expected sign of the sideways move (0: none)
    float forward;   // expected sign of the move along the band
};

void PrintTo(const HeldInput& c, std::ostream* os) {
    *os << c.name << ": scancode " << c.scancode << " keycode " << c.keycode << ", stick "
        << test_names::Show(c.stick) << ", expect sideways " << c.sideways << ", forward " << c.forward;
}

class DesktopSteeringTable : public DesktopSteeringTest, public ::testing::WithParamInterface<HeldInput> {};

// Keys and the stick steer through the same finger path a touch takes; the ship keeps its height.
TEST_P(DesktopSteeringTable, MovesTheShipTheWayItIsHeld) {
    const HeldInput& c = GetParam();
    Player* p = MakeFlyingShip(Vec3(0, 1, 5));
    p->object().AddComponent<DesktopSteering>();
    const Vec3 before = Offset(p);
    if (c.scancode || c.keycode) testing::QueueScancode(c.scancode, true, c.keycode);
    Stick(c.stick.x, c.stick.y);
    Steps(15);
    const Vec3 moved = Offset(p) - before;
    auto sign = [](float v) { return std::abs(v) < 1e-3f ? 0.f : (v > 0 ? 1.f : -1.f); };
    EXPECT_EQ(sign(moved.x), c.sideways) << moved.x;
    EXPECT_EQ(sign(moved.z), c.forward) << moved.z;
    EXPECT_FLOAT_EQ(p->object().transform().position().y, 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DesktopSteeringTable,
    ::testing::Values(HeldInput{"RightArrow", scancodes::kRight, kArrowRight, Vec2(0.f), 1, 0},
                      HeldInput{"LetterA", scancodes::kA, 'a', Vec2(0.f), -1, 0},
                      HeldInput{"UpArrowMovesAlongTheBand", scancodes::kUp, kArrowUp, Vec2(0.f), 0, 1},
                      // Other layouts: the key in W's place is forward, whatever it prints.
                      HeldInput{"AzertyZInTheWPlace", scancodes::kW, 'z', Vec2(0.f), 0, 1},
                      HeldInput{"AzertyWInTheZPlaceDoesNothing", scancodes::kZ, 'w', Vec2(0.f), 0, 0},
                      HeldInput{"AzertyQInTheAPlace", scancodes::kA, 'q', Vec2(0.f), -1, 0},
                      HeldInput{"DvorakCommaInTheWPlace", scancodes::kW, ',', Vec2(0.f), 0, 1},
                      HeldInput{"DvorakWInTheCommaPlaceDoesNothing", scancodes::kComma, 'w', Vec2(0.f), 0, 0},
                      HeldInput{"KeycodeWithoutAPlaceDoesNothing", 0, 'w', Vec2(0.f), 0, 0},
                      HeldInput{"GamepadDpadRight", 0, keys::kGamepadDpadRight, Vec2(0.f), 1, 0},
                      HeldInput{"StickLeft", 0, 0, Vec2(-1, 0), -1, 0},
                      HeldInput{"StickInsideTheDeadZone", 0, 0, Vec2(0.1f, 0.1f), 0, 0}),
    test_names::ByName{});

TEST_F(DesktopSteeringTest, ReleasingTheKeyLiftsTheFingerAndTheShipStops) {
    Player* p = MakeFlyingShip(Vec3(0, 1, 5));
    p->object().AddComponent<DesktopSteering>();
    Press(scancodes::kRight, true);
    Steps(10);
    Press(scancodes::kRight, false);
    Steps(3);
    EXPECT_TRUE(Input().input().Touches().empty());
    const float x = p->object().transform().position().x;
    Steps(10);
    EXPECT_FLOAT_EQ(p->object().transform().position().x, x);
}

}  // namespace
}  // namespace brisal
