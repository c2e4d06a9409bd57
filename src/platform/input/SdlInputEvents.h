#pragma once
// Turns SDL's keyboard and game-controller events into the game's raw input records. A key
// carries both its codes: the keycode (what the layout prints on it, for Escape, Return, Space)
// and the scancode (where it sits, for WASD, the arrows and the top row's digits), so steering
// stays under the same fingers on AZERTY, QWERTZ or Dvorak. The gamepad's buttons become keys
// (KeyCodes.h), its B and Back buttons the back key, its sticks and triggers axes.
//
// F11 (fullscreen) is the window's own key and gives no record here. Nothing for events that are
// not input (or key repeats, which the input system would ignore anyway).

#include <SDL2/SDL_events.h>

#include <optional>

#include "platform/input/InputEvent.h"

namespace brisal {

std::optional<InputEvent> InputEventFromSdlKey(const SDL_KeyboardEvent& e);
std::optional<InputEvent> InputEventFromSdlControllerButton(const SDL_ControllerButtonEvent& e);
std::optional<InputEvent> InputEventFromSdlControllerAxis(const SDL_ControllerAxisEvent& e);

}  // namespace brisal
