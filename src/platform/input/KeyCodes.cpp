/*
 * Checks the key constants against SDL's headers while compiling, and looks up a key's display
 * name at run time.
 */
#include "platform/input/KeyCodes.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

// The window layer forwards SDL keycodes and scancodes untranslated, so a wrong constant here
// would silently disconnect a control.
namespace brisal::keys {

static_assert(kReturn == SDLK_RETURN);
static_assert(kEscape == SDLK_ESCAPE);
static_assert(kSpace == SDLK_SPACE);
static_assert(kTab == SDLK_TAB);
// Keys without a character carry bit 30: F11 is 68 + 1073741824 = 1073741892. The gamepad
// constants are the engine's own numbers, with no SDL value to compare.
static_assert(kF11 == SDLK_F11);
static_assert(kKeypadEnter == SDLK_KP_ENTER);
static_assert(kAndroidBack == SDLK_AC_BACK);
static_assert(kLeftShift == SDLK_LSHIFT && kRightShift == SDLK_RSHIFT);

}  // namespace brisal::keys

namespace brisal::scancodes {

static_assert(kA == SDL_SCANCODE_A && kD == SDL_SCANCODE_D && kS == SDL_SCANCODE_S && kW == SDL_SCANCODE_W);
static_assert(kZ == SDL_SCANCODE_Z && kComma == SDL_SCANCODE_COMMA);
static_assert(kEscape == SDL_SCANCODE_ESCAPE && kSpace == SDL_SCANCODE_SPACE && kF11 == SDL_SCANCODE_F11);
static_assert(kLeftShift == SDL_SCANCODE_LSHIFT && kRightShift == SDL_SCANCODE_RSHIFT);
// These two bound the range check in Name.
static_assert(kFirst == SDL_SCANCODE_A && kCount == SDL_NUM_SCANCODES);
static_assert(k1 == SDL_SCANCODE_1 && k2 == SDL_SCANCODE_2 && k3 == SDL_SCANCODE_3);
static_assert(kRight == SDL_SCANCODE_RIGHT && kLeft == SDL_SCANCODE_LEFT && kDown == SDL_SCANCODE_DOWN &&
              kUp == SDL_SCANCODE_UP);

const char* Name(int scancode) {
    // Codes outside the range are answered here, before the cast to SDL's enum: 3 and 512 give "",
    // while 4 goes on to SDL.
    if (scancode < kFirst || scancode >= kCount) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

}  // namespace brisal::scancodes
