#pragma once
// Presses and releases a key through the engine's input queue, as the window would, so the next
// frame's key states and events see it.

#include "platform/input/InputEvent.h"
#include "platform/input/InputModule.h"

namespace brisal::testing {

inline void QueueKey(int key, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = key;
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
