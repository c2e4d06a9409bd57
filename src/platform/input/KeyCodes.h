#pragma once
// The few key codes the game reads. The values are SDL's keycodes, so the window layer passes
// SDL_Keycode values through unchanged; KeyCodes.cpp checks them against SDL at compile time.

namespace brisal::keys {

inline constexpr int kReturn = '\r';
inline constexpr int kEscape = 27;
inline constexpr int kSpace = ' ';
inline constexpr int kTab = '\t';
inline constexpr int kA = 'a';
inline constexpr int kD = 'd';
inline constexpr int kS = 's';
inline constexpr int kW = 'w';
// The special abilities on the desktop: 1 missiles, 2 bombs, 3 the airstrike.
inline constexpr int k1 = '1';
inline constexpr int k2 = '2';
inline constexpr int k3 = '3';

// SDL marks keys without a character with bit 30 set on top of their scancode.
inline constexpr int kScancodeMask = 1 << 30;
inline constexpr int kF11 = 68 | kScancodeMask;
inline constexpr int kRight = 79 | kScancodeMask;
inline constexpr int kLeft = 80 | kScancodeMask;
inline constexpr int kDown = 81 | kScancodeMask;
inline constexpr int kUp = 82 | kScancodeMask;
inline constexpr int kLeftShift = 225 | kScancodeMask;
inline constexpr int kRightShift = 229 | kScancodeMask;
inline constexpr int kAndroidBack = 270 | kScancodeMask;  // the "AC Back" key SDL reports on Android
// The gamepad's A button, reported as a key far above every scancode SDL uses.
inline constexpr int kGamepadA = 1000 | kScancodeMask;
// The gamepad's Start button, likewise.
inline constexpr int kGamepadStart = 1001 | kScancodeMask;

}  // namespace brisal::keys
