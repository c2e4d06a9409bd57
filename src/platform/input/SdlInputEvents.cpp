/*
 * Translates a single SDL keyboard, controller button or controller axis event into at most one
 * engine input event. The functions keep no state, and an empty result means there is nothing to
 * forward. Keys and buttons that mean "back" become one Back event on the press, while the others
 * keep separate down and up events.
 */
#include "platform/input/SdlInputEvents.h"

#include <algorithm>

#include "platform/input/KeyCodes.h"

namespace brisal {
namespace {

// Gamepad buttons leave the scancode at 0, which the input system takes as "none", so they show up
// by key only.
InputEvent Key(bool down, int key, int scancode = 0) {
    InputEvent k;
    k.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    k.key = key;
    k.scancode = scancode;
    return k;
}

int GamepadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return keys::kGamepadA;
        case SDL_CONTROLLER_BUTTON_X:
            return keys::kGamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return keys::kGamepadY;
        case SDL_CONTROLLER_BUTTON_START:
            return keys::kGamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return keys::kGamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return keys::kGamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return keys::kGamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return keys::kGamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return keys::kGamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return keys::kGamepadDpadRight;
        default:
            // 0 means the button has no key; the caller then forwards nothing.
            return 0;
    }
}

}  // namespace

std::optional<InputEvent> InputEventFromSdlKey(const SDL_KeyboardEvent& e) {
    // Without this, holding Escape would send a new Back event on each repeat.
    if (e.repeat) return std::nullopt;
    const bool down = e.type == SDL_KEYDOWN;
    const int key = int(e.keysym.sym);
    // Both the press and the release are dropped, so F11 does not reach the game's key state this
    // way.
    if (key == keys::kF11) return std::nullopt;
    if (key == keys::kEscape || key == keys::kAndroidBack) {
        // Back has no matching release event, so the key-up is swallowed.
        if (!down) return std::nullopt;
        return InputEvent{InputEventType::Back};
    }
    return Key(down, key, int(e.keysym.scancode));
}

std::optional<InputEvent> InputEventFromSdlControllerButton(const SDL_ControllerButtonEvent& e) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    if (e.button == SDL_CONTROLLER_BUTTON_B || e.button == SDL_CONTROLLER_BUTTON_BACK) {
        if (!down) return std::nullopt;
        return InputEvent{InputEventType::Back};
    }
    const int key = GamepadKey(e.button);
    if (key == 0) return std::nullopt;
    return Key(down, key);
}

std::optional<InputEvent> InputEventFromSdlControllerAxis(const SDL_ControllerAxisEvent& e) {
    InputEvent a;
    a.type = InputEventType::GamepadAxis;
    // SDL's range is -32768 to 32767, so full negative travel gives about -1.00003; the clamp at
    // the end trims it to -1, or to 1 once the y axis is flipped.
    const float v = float(e.value) / 32767.f;
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            a.axis = 0;
            a.value = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            a.axis = 1;
            a.value = -v;
            break;  // SDL's y grows downwards
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            a.axis = 2;
            // A trigger rests at 0, so anything negative counts as not pulled.
            a.value = std::max(v, 0.f);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            a.axis = 3;
            a.value = std::max(v, 0.f);
            break;
        default:
            return std::nullopt;
    }
    a.value = std::clamp(a.value, -1.f, 1.f);
    return a;
}

}  // namespace brisal
