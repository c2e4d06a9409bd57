/*
 * Passes each log line to standard error, an open log file and the registered captures, all held
 * in one shared state. The minimum level limits standard error alone; the file and the captures
 * are offered every level. Captures add themselves on construction and leave on destruction, so
 * the state holds pointers it does not own. A log file that fails is closed and reported through
 * the remaining outputs.
 */
#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace brisal {
namespace {

// A file of -1 means that no log file is open.
struct LogState {
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
    int file = -1;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

void CloseFile(LogState& s) {
    if (s.file >= 0) ::close(s.file);
    s.file = -1;
}

// One write may take part of the line: if 6 of 10 bytes go out, the loop sends the other 4. A call
// interrupted by a signal is retried.
bool AppendLine(int fd, std::string_view line) {
    while (!line.empty()) {
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        line.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Opened as the saved records are: no link is followed, and anything but a regular file (a pipe
// would hold the open, a device would take lines without end) is refused.
int OpenLogFile(const std::string& path, std::string& why) {
    // Append mode puts each write at the current end of the file. Non-blocking mode makes opening
    // a pipe that has no reader fail at once instead of waiting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer concerns the very file that will
    // be written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);  // a regular file: writes may block as usual
    return fd;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Relies on the levels being declared in rising order of severity.
    if (s.echo && level >= s.minEcho) {
        // The length is passed because a string view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file >= 0) {
        fmt::memory_buffer line;  // on the stack for any ordinary line
        fmt::format_to(std::back_inserter(line), "[{}] {}\n", LogLevelName(level), text);
        if (!AppendLine(s.file, std::string_view(line.data(), line.size()))) {
            // A full disk or a failing card costs the log file, never the game.
            const std::string why = std::strerror(errno);
            // Must come before the warning: the nested Write then finds no file and cannot fail
            // here again. Captures receive that warning ahead of the line that failed.
            CloseFile(s);
            Write(LogLevel::Warning, fmt::format("Log: cannot write to the log file ({}); it is closed", why));
        }
    }
    // The text is copied, since the view may point into a buffer that ends with the caller.
    for (LogCapture* c : s.captures)
        if (!c->keep_ || c->keep_(level, text)) c->lines_.push_back({level, std::string(text)});
}

// Must agree with the outputs in Write, because formatted messages are dropped when this is false.
// A capture counts for every level, even if its filter would reject the line.
bool Log::Heard(LogLevel level) {
    const LogState& s = State();
    return (s.echo && level >= s.minEcho) || s.file >= 0 || !s.captures.empty();
}

void Log::SetEchoToStderr(bool on) { State().echo = on; }
void Log::SetMinimumEchoLevel(LogLevel level) { State().minEcho = level; }

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    // The old file is closed first, so a failed open leaves no log file and its warning goes to
    // the other outputs.
    CloseFile(s);
    if (path.empty()) return;
    std::string why;
    s.file = OpenLogFile(path, why);
    if (s.file < 0) Write(LogLevel::Warning, fmt::format("Log: cannot open log file {} ({})", path, why));
}

// Registers this object's own address, which is why a capture cannot be copied.
LogCapture::LogCapture(Keep keep) : keep_(keep) { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

// Stored text has no level prefix, so a line is matched as "x", not "[info] x".
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

}  // namespace brisal
