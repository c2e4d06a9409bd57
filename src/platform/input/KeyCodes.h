#pragma once
// The few keys the game reads, in two kinds. Keys that stand for what is printed on them (Escape,
// Return, Space, Shift, F11: the menus' keys) are keycodes: SDL's keycode values, passed through
// unchanged. Keys that are chosen for where they sit (the run's keys, which the player may choose:
// WASD and the arrows steer, Space fires, the top row's 1 2 3 launch) are scancodes, so they stay
// under the same fingers on every keyboard layout: on AZERTY the key labelled Z is the "W"
// scancode. KeyCodes.cpp checks both against SDL at compile time.

namespace brisal::keys {

inline constexpr int kReturn = '\r';
inline constexpr int kEscape = 27;
inline constexpr int kSpace = ' ';
inline constexpr int kTab = '\t';

// SDL marks keys without a character with bit 30 set on top of their scancode.
inline constexpr int kScancodeMask = 1 << 30;
inline constexpr int kF11 = 68 | kScancodeMask;
inline constexpr int kKeypadEnter = 88 | kScancodeMask;
inline constexpr int kLeftShift = 225 | kScancodeMask;
inline constexpr int kRightShift = 229 | kScancodeMask;
inline constexpr int kAndroidBack = 270 | kScancodeMask;  // the "AC Back" key SDL reports on Android
// The gamepad's buttons, reported as keys far above every scancode SDL uses. B and Back are the
// back key (a Back event), not keys.
inline constexpr int kGamepadA = 1000 | kScancodeMask;
inline constexpr int kGamepadStart = 1001 | kScancodeMask;
inline constexpr int kGamepadX = 1002 | kScancodeMask;
inline constexpr int kGamepadY = 1003 | kScancodeMask;
inline constexpr int kGamepadLeftShoulder = 1004 | kScancodeMask;
inline constexpr int kGamepadRightShoulder = 1005 | kScancodeMask;
inline constexpr int kGamepadDpadUp = 1006 | kScancodeMask;
inline constexpr int kGamepadDpadDown = 1007 | kScancodeMask;
inline constexpr int kGamepadDpadLeft = 1008 | kScancodeMask;
inline constexpr int kGamepadDpadRight = 1009 | kScancodeMask;

}  // namespace brisal::keys

// Keys by their place on the keyboard (SDL scancode values, the USB usage ids), named after what
// a US keyboard prints there.
namespace brisal::scancodes {

// Scancodes run from 4 (A) to below this; 0 is "no scancode".
inline constexpr int kFirst = 4;
inline constexpr int kCount = 512;

inline constexpr int kA = 4;
inline constexpr int kD = 7;
inline constexpr int kS = 22;
inline constexpr int kW = 26;
inline constexpr int kZ = 29;
// The special abilities on the desktop: 1 missiles, 2 bombs, 3 the airstrike.
inline constexpr int k1 = 30;
inline constexpr int k2 = 31;
inline constexpr int k3 = 32;
inline constexpr int kEscape = 41;
inline constexpr int kSpace = 44;
inline constexpr int kComma = 54;
inline constexpr int kF11 = 68;
inline constexpr int kRight = 79;
inline constexpr int kLeft = 80;
inline constexpr int kDown = 81;
inline constexpr int kUp = 82;
inline constexpr int kLeftShift = 225;
inline constexpr int kRightShift = 229;

// What the keyboard's key at this place is called ("Space", "Left Shift", "W": SDL's English
// names of the US layout), or "" for a code no key has.
const char* Name(int scancode);

}  // namespace brisal::scancodes
