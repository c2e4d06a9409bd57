// A fatal signal leaves its name and a backtrace on standard error and in the log, and the process
// still ends by that signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/engine/CrashHandler.h"
#include "platform/engine/Log.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {
namespace {

using storage_test::ReadBytes;
using storage_test::TempFolder;

// The child exits with this code when Install returns false, so the parent can tell that from a
// child that outlived its signal and exited with 0.
constexpr int kNotInstalled = 77;  // under AddressSanitizer, whose own report stands instead

TEST(CrashHandler, AFatalSignalIsReportedThenEndsTheProcessAsItWould) {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder folder;
        const std::string log = folder / "brisal.log", err = folder / "stderr";
        // The child takes the signal, so the test process survives to read what was left. Standard
        // error and the log go to files before the handler is installed, ready for its report.
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            Log::OpenFile(log);
            if (!CrashHandler::Install()) _exit(kNotInstalled);
            raise(signal);
            // Reached only if raise returns, and then the WIFSIGNALED check fails. _exit also
            // keeps the child from running the exit handlers it shares with the test process.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Has to come before the assertion below, which a normal exit would fail.
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNotInstalled)
            GTEST_SKIP() << "no handler under ASan";
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        for (const std::string& file : {log, err}) {
            const std::string text = ReadBytes(file);
            EXPECT_NE(text.find(std::string("Crash: the game was stopped by SIG")), std::string::npos)
                << file << ": " << text;
            EXPECT_NE(text.find("; backtrace:\n"), std::string::npos) << file;
            EXPECT_NE(text.find("brisal_tests"), std::string::npos) << file << " names no frame: " << text;
        }
    }
}

}  // namespace
}  // namespace brisal
