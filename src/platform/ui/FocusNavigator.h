#pragma once
// The choices behind moving a focus between buttons with the d-pad, the left stick or the arrow
// keys, on rectangles alone so they are tested without a screen:
//
// - In a direction: the nearest button ahead. A button counts as ahead when its centre lies
//   beyond the focused one's along the direction; the score is that distance plus twice the gap
//   between the two across it (0 when they overlap across it, so a wide button under two narrow
//   ones is straight below both) and a little of the offset of the centres, which breaks ties
//   towards the one in line. Nothing ahead: the focus stays.
// - The first focus of a screen: the highest button in the middle third of the screen (where a
//   screen's main actions sit; a corner's settings icon is not the place to start), leftmost of
//   equals; the highest of all when nothing is in the middle.
// - A focus whose button went away (a popup opened over it, its page changed): the button nearest
//   to where it was.

#include <span>

#include "platform/ui/UiRect.h"

namespace brisal {

enum class FocusDirection { Up, Down, Left, Right };

struct FocusNavigator {
    static constexpr int kNone = -1;
    // The index of the button to move to from buttons[from], or kNone.
    static int InDirection(std::span<const UiRect> buttons, int from, FocusDirection direction);
    static int First(std::span<const UiRect> buttons, const UiRect& screen);
    static int Nearest(std::span<const UiRect> buttons, Vec2 to);
};

}  // namespace brisal
