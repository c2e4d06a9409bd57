#pragma once
// The application around the engine: sets up the engine and its systems for a window or for a
// headless run, loads the first scene and runs the main loop until the run's bounds or a quit.

#include "app/CommandLine.h"

namespace brisal {

// Returns the process exit code.
int RunApp(const CommandLine& cl);

}  // namespace brisal
