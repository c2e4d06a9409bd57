#include "platform/engine/CrashHandler.h"

#ifdef __EMSCRIPTEN__
// A page has no signals: a trap in the module reaches the page's own error handler, which shows
// and logs it (web/page.js).
namespace brisal {
bool CrashHandler::Install() {
    return false;
}
bool CrashHandler::Installed() {
    return false;
}
}  // namespace brisal
#else
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/engine/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRISAL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISAL_UNDER_ASAN 1
#endif
#endif

namespace brisal {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMostFrames = 64;
// A stack of its own, so an overflowed stack can still be reported.
constexpr size_t kAltStackBytes = 64 * 1024;

bool g_installed = false;
[[maybe_unused]] alignas(16) char g_altStack[kAltStackBytes];

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        default:
            return "a fatal signal";
    }
}

void WriteAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

void Report(int fd, int signal, void* const* frames, int count) {
    WriteText(fd, "[error] Crash: the game was stopped by ");
    WriteText(fd, SignalName(signal));
    WriteText(fd, "; backtrace:\n");
    backtrace_symbols_fd(frames, count, fd);
}

extern "C" void OnFatalSignal(int signal) {
    void* frames[kMostFrames];
    const int count = backtrace(frames, kMostFrames);
    Report(STDERR_FILENO, signal, frames, count);
    if (const int log = Log::FileDescriptorForCrash(); log >= 0) Report(log, signal, frames, count);
    // The default action, raised again: the process ends as the signal would have ended it.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

bool CrashHandler::Install() {
#ifdef BRISAL_UNDER_ASAN
    return false;
#else
    if (g_installed) return true;
    // backtrace() loads the unwinder on first use, which allocates: do that now, not in a crash.
    void* warmUp[1];
    backtrace(warmUp, 1);
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    g_installed = true;
    return true;
#endif
}

bool CrashHandler::Installed() {
    return g_installed;
}

}  // namespace brisal
#endif
