#pragma once
// One raw input event as the window layer reports it, before the input system turns events into
// per-frame touch records and key states. Positions are window pixels, origin bottom-left (as touch
// positions are reported to the game); the window layer flips SDL's top-left origin.

#include <cstdint>

namespace brisal {

enum class InputEventType {
    TouchDown,  // a finger (or the left mouse button) went down
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    Back,         // the device's back key (Escape, Android back)
    FocusLost,    // the window lost the keyboard focus, was minimised or went to the background
    GamepadAxis,  // axis 0 = left stick x, 1 = left stick y (value in [-1, 1]); 2 = right trigger,
                  // 3 = left trigger ([0, 1])
};

struct InputEvent {
    InputEventType type = InputEventType::TouchDown;
    std::int64_t fingerId = 0;  // the mouse is finger 0
    float x = 0.f;
    float y = 0.f;
    int key = 0;       // what the key stands for: SDL keycode values; see KeyCodes.h
    int scancode = 0;  // where the key sits on the keyboard: SDL scancode values
    int axis = 0;
    float value = 0.f;
};

}  // namespace brisal
