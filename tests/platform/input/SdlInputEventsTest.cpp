/*
 * Builds SDL keyboard and gamepad events by hand, converts them into the game's input events and
 * checks the outcome. The key tests feed the converted event on into an InputSystem and ask what
 * is held, which covers the whole way from key press to query; the other tests look at the
 * converted event itself. An empty result means that the game gets no event, and it is tested as
 * carefully as a filled one.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/SdlInputEvents.h"

namespace brisal {
namespace {

// Starts from a zeroed struct and keeps state in step with type, as SDL does. A repeat other than
// 0 marks the event as the keyboard's auto-repeat.
SDL_KeyboardEvent SdlKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint8 repeat = 0) {
    SDL_KeyboardEvent e{};
    e.type = type;
    e.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.repeat = repeat;
    e.keysym.scancode = scancode;
    e.keysym.sym = keycode;
    return e;
}

// One physical key under one layout. The first two values are what SDL delivers, the last two what
// the game must then report.
struct LayoutCase {
    const char* name;
    SDL_Scancode scancode;  // where the key sits
    SDL_Keycode keycode;    // what this layout prints on it
    int heldScancode;       // the place the game sees held
    int heldKey;            // the key the game sees held
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class KeysUnderOtherLayouts : public ::testing::TestWithParam<LayoutCase> {};

// A key reaches the game with both its place and its character: steering and the ability keys
// read the place, the text-like keys the character.
TEST_P(KeysUnderOtherLayouts, CarryTheirPlaceAndTheirCharacter) {
    const LayoutCase& c = GetParam();
    InputSystem input;
    input.BeginFrame(0.0);
    const auto down = InputEventFromSdlKey(SdlKey(SDL_KEYDOWN, c.scancode, c.keycode));
    // Has to stop the test on failure, since the next line dereferences the result.
    ASSERT_TRUE(down);
    input.Feed(*down);
    EXPECT_TRUE(input.ScancodeDown(c.heldScancode));
    EXPECT_TRUE(input.ScancodeHeld(c.heldScancode));
    EXPECT_TRUE(input.KeyHeld(c.heldKey));
    // The character of the key does not stand in for the place of the key it names on QWERTY.
    for (int other : {scancodes::kW, scancodes::kA, scancodes::kS, scancodes::kD, scancodes::k1})
        if (other != c.heldScancode) {
            // AzertyWInTheZPlace is the telling case: keycode w arrives from the Z place, so kZ is
            // held and kW must stay up. If the character were turned back into a place, an AZERTY
            // player would steer with the wrong keys.
            EXPECT_FALSE(input.ScancodeHeld(other)) << other;
        }
    // A new frame separates the release from the press, so that Released is tested in a frame of
    // its own.
    input.BeginFrame(0.02);
    const auto up = InputEventFromSdlKey(SdlKey(SDL_KEYUP, c.scancode, c.keycode));
    ASSERT_TRUE(up);
    input.Feed(*up);
    EXPECT_TRUE(input.ScancodeReleased(c.heldScancode));
    EXPECT_FALSE(input.ScancodeHeld(c.heldScancode));
    EXPECT_FALSE(input.KeyHeld(c.heldKey));
}

// SDL's keycodes for printable keys are their character codes, so 'w' can be compared with SDLK_w.
// An arrow key prints nothing and is expected under its SDL keycode.
INSTANTIATE_TEST_SUITE_P(
    Input, KeysUnderOtherLayouts,
    ::testing::Values(
        LayoutCase{"QwertyW", SDL_SCANCODE_W, SDLK_w, scancodes::kW, 'w'},
        LayoutCase{"AzertyZInTheWPlace", SDL_SCANCODE_W, SDLK_z, scancodes::kW, 'z'},
        LayoutCase{"AzertyWInTheZPlace", SDL_SCANCODE_Z, SDLK_w, scancodes::kZ, 'w'},
        LayoutCase{"AzertyQInTheAPlace", SDL_SCANCODE_A, SDLK_q, scancodes::kA, 'q'},
        LayoutCase{"AzertyAmpersandInTheOnePlace", SDL_SCANCODE_1, SDLK_AMPERSAND, scancodes::k1, '&'},
        LayoutCase{"DvorakCommaInTheWPlace", SDL_SCANCODE_W, SDLK_COMMA, scancodes::kW, ','},
        LayoutCase{"DvorakOInTheSPlace", SDL_SCANCODE_S, SDLK_o, scancodes::kS, 'o'},
        LayoutCase{"SpaceIsSpace", SDL_SCANCODE_SPACE, SDLK_SPACE, SDL_SCANCODE_SPACE, keys::kSpace},
        LayoutCase{"ArrowsAreArrows", SDL_SCANCODE_UP, SDLK_UP, scancodes::kUp, SDLK_UP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlKeys, EscapeIsTheBackKeyAndF11AndRepeatsGiveNothing) {
    const auto escape = InputEventFromSdlKey(SdlKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->type, InputEventType::Back);
    // Back comes from the press alone; a second event on release would go back twice.
    EXPECT_FALSE(InputEventFromSdlKey(SdlKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)));
    EXPECT_FALSE(InputEventFromSdlKey(SdlKey(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11)));
    // The same W press with repeat 0 gives an event, so it is the repeat flag that suppresses this
    // one.
    EXPECT_FALSE(InputEventFromSdlKey(SdlKey(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, 1)));
}

TEST(SdlGamepad, ButtonsBecomeKeysAndBIsBack) {
    // Leaves the event's state field at 0 for presses too, so the conversion has to go by the
    // event type.
    const auto button = [](Uint8 b, bool down) {
        SDL_ControllerButtonEvent e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.button = b;
        return InputEventFromSdlControllerButton(e);
    };
    const struct {
        Uint8 button;
        int key;
    } keysFor[] = {{SDL_CONTROLLER_BUTTON_A, keys::kGamepadA},
                   {SDL_CONTROLLER_BUTTON_X, keys::kGamepadX},
                   {SDL_CONTROLLER_BUTTON_Y, keys::kGamepadY},
                   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, keys::kGamepadLeftShoulder},
                   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, keys::kGamepadRightShoulder},
                   {SDL_CONTROLLER_BUTTON_DPAD_UP, keys::kGamepadDpadUp},
                   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::kGamepadDpadLeft},
                   {SDL_CONTROLLER_BUTTON_START, keys::kGamepadStart}};
    for (const auto& k : keysFor) {
        const auto down = button(k.button, true);
        ASSERT_TRUE(down) << int(k.button);
        EXPECT_EQ(down->type, InputEventType::KeyDown);
        EXPECT_EQ(down->key, k.key);
        EXPECT_EQ(button(k.button, false)->type, InputEventType::KeyUp);
    }
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_B, true)->type, InputEventType::Back);
    EXPECT_FALSE(button(SDL_CONTROLLER_BUTTON_B, false));
    // A button without a counterpart in the game gives no event at all, not one with an unknown
    // key.
    EXPECT_FALSE(button(SDL_CONTROLLER_BUTTON_GUIDE, true));
}

TEST(SdlGamepad, AxesAreScaledAndTheStickYPointsUp) {
    const auto axis = [](Uint8 a, Sint16 v) {
        SDL_ControllerAxisEvent e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.axis = a;
        e.value = v;
        return InputEventFromSdlControllerAxis(e);
    };
    EXPECT_FLOAT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)->value, 1.f);
    // Sint16 reaches one step further down than up. Plain division by 32767 would give about
    // -1.00003, which is outside the tolerance of EXPECT_FLOAT_EQ, so both ends must come out as
    // exactly one unit.
    EXPECT_FLOAT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, -32768)->value, -1.f);
    // SDL counts a stick pushed down as positive; the game wants up as positive, so the sign is
    // turned.
    EXPECT_FLOAT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, 32767)->value, -1.f);
    // The game has its own axis numbers: SDL's value for the left trigger is 4.
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)->axis, 3);
    // A trigger has no negative side, so values below zero are cut to 0.
    EXPECT_FLOAT_EQ(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -5)->value, 0.f);
    EXPECT_FALSE(axis(SDL_CONTROLLER_AXIS_RIGHTX, 1000));
}

}  // namespace
}  // namespace brisal
