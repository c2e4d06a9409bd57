#include "platform/input/KeyCodes.h"

#include <SDL2/SDL_keycode.h>

// The window layer forwards SDL keycodes untranslated, so a wrong constant here would silently
// disconnect a control.
namespace brisal::keys {

static_assert(kReturn == SDLK_RETURN);
static_assert(kEscape == SDLK_ESCAPE);
static_assert(kSpace == SDLK_SPACE);
static_assert(kTab == SDLK_TAB);
static_assert(kA == SDLK_a && kD == SDLK_d && kS == SDLK_s && kW == SDLK_w);
static_assert(kF11 == SDLK_F11);
static_assert(k1 == SDLK_1 && k2 == SDLK_2 && k3 == SDLK_3);
static_assert(kRight == SDLK_RIGHT && kLeft == SDLK_LEFT && kDown == SDLK_DOWN && kUp == SDLK_UP);
static_assert(kAndroidBack == SDLK_AC_BACK);
static_assert(kLeftShift == SDLK_LSHIFT && kRightShift == SDLK_RSHIFT);

}  // namespace brisal::keys
