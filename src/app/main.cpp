/*
 * Turns the arguments into flags, answers an error, --help or --version on the spot, and otherwise
 * starts the app with those flags.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/engine/FrameLoop.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const brisal::CommandLine cl = brisal::ParseCommandLine(args);
    // Tested before help and version, so neither hides an error and the exit code is 2.
    if (!cl.error.empty()) {
        std::fprintf(stderr, "brisal: %s\nTry 'brisal --help' for more information.\n", cl.error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(brisal::UsageText(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("brisal %s\n", BRISAL_VERSION);
        return 0;
    }
    // The run keeps its stack: in a page the loop outlives this call (FrameLoop.h).
    return brisal::RunKeepingStack([cl] { return brisal::RunApp(cl); });
}
