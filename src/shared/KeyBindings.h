#pragma once
// Which keyboard key does what in a run, chosen by the player in the settings. Each action has one
// key of its own, stored by its place on the keyboard (a scancode, so a layout never moves it) in
// the preference store under "Key.<Action>" ("Key.Fire"); an absent key is the default. Some
// actions also answer a second key of their own by default (WASD beside the arrows, the right
// Shift beside the left) until the player gives that key to another action.
//
// A stored code that no key has (or a key the game keeps for itself: Escape is every screen's back,
// F11 the full screen) is logged and that action falls back to its default; so does the later of
// two actions stored on one key. The gamepad's buttons are fixed and only named here.

#include <optional>
#include <string>

namespace brisal {

class InputSystem;

enum class KeyAction : int {
    SteerUp,
    SteerDown,
    SteerLeft,
    SteerRight,
    Fire,
    SlowMotion,
    Missile,
    Bomb,
    Airstrike,
    Pause,
    Count
};

namespace KeyBindings {

inline constexpr int kActionCount = static_cast<int>(KeyAction::Count);

// "Key.Fire", the label the settings show ("FIRE"), the default key, the gamepad's button(s).
const char* PreferenceKey(KeyAction action);
const char* Label(KeyAction action);
int DefaultKey(KeyAction action);
const char* GamepadLabel(KeyAction action);

// The action's own key, and its second key while no other action has taken it (0: none).
int Key(KeyAction action);
int SecondKey(KeyAction action);
// Either key held, or gone down this frame.
bool Held(const InputSystem& input, KeyAction action);
bool Pressed(const InputSystem& input, KeyAction action);

// The key's name for the screen ("Space", "Left Shift"; "?" for a code no key has).
std::string KeyName(int scancode);
// Whether a key may be given to the action at all (one the game keeps for itself may not).
bool Usable(KeyAction action, int scancode);

enum class BindResult { Bound, Taken, Unusable };
// Gives the key to the action and stores it, unless another action has it (that action in
// takenBy) or it cannot be used.
BindResult Bind(KeyAction action, int scancode, KeyAction* takenBy = nullptr);
// Every action back on its default key (the stored choices removed).
void ResetToDefaults();
// Reads the stored choices again (after the store was changed underneath, or erased).
void Reload();

// The text with each "{Key.<Action>}" replaced by that action's key name and "{Keys.Steer}" by
// the steering keys ("arrows or WASD" by default), for hints that name keys.
std::string ExpandKeyNames(std::string text);

}  // namespace KeyBindings
}  // namespace brisal
