#pragma once
// Says what killed the game. On a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) the
// handler writes the signal's name and a backtrace to standard error and to the open log file,
// using only calls that are safe inside a signal handler (write, backtrace, backtrace_symbols_fd),
// then puts back the default action and raises the signal again, so the process still ends as it
// would have (a core dump, the same exit status).
//
// Under AddressSanitizer the sanitizer's own report does this job and better: nothing is installed.

namespace brisal {

class CrashHandler {
public:
    // Installs the handler for the fatal signals (once; later calls do nothing). Returns whether
    // it is installed.
    static bool Install();
    static bool Installed();
};

}  // namespace brisal
