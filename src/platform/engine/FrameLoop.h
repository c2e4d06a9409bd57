#pragma once
// The shape of the main loop. On the desktop a plain loop calls the frame until it says stop; in a
// page the browser calls it once per display refresh (a page must never block: it would freeze the
// tab), so the caller's stack is left behind and `then` runs from the last frame instead of after
// the call. Either way `frame` runs until it returns false, then `then` runs once.

#include <functional>

namespace brisal {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> then);

// True where the frames run after the caller has been left behind (the browser).
bool FrameLoopReturnsEarly();

// Runs the program's body so that whatever it keeps on its stack lives on while the frames run.
// On the desktop it is a plain call. In a page the body runs on a stack of its own, never freed:
// leaving the caller behind unwinds the call (a JavaScript throw) and every C++ frame that catches
// on the way puts the stack pointer back up, so the frames' calls would write over the body's
// locals on the ordinary stack.
int RunKeepingStack(std::function<int()> body);

}  // namespace brisal
