#pragma once
// Presses and releases a key through the engine's input queue, as the window would, so the next
// frame's key states and events see it.

#include "platform/input/InputEvent.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"

namespace brisal::testing {

// The place a US keyboard has the key at, as the window reports it beside the keycode (0 for
// the gamepad's buttons and keys the game reads by keycode only).
inline int UsScancodeOf(int key) {
    switch (key) {
        case keys::kSpace:
            return scancodes::kSpace;
        case keys::kLeftShift:
            return scancodes::kLeftShift;
        case keys::kRightShift:
            return scancodes::kRightShift;
        default:
            return 0;
    }
}

inline void QueueKey(int key, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = key;
    e.scancode = UsScancodeOf(key);
    Input().Queue(e);
}

// A key by its place on the keyboard; the keycode is what the layout prints there (none: 0).
inline void QueueScancode(int scancode, bool down, int keycode = 0) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.scancode = scancode;
    e.key = keycode;
    Input().Queue(e);
}

}  // namespace brisal::testing
