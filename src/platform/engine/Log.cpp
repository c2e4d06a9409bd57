#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

namespace brisal {
namespace {

struct LogState {
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
    int file = -1;
    std::string path;
    long long fileBytes = 0;  // the open file's size, kept as lines are appended
    long long mostFileBytes = Log::kDefaultMostFileBytes;
    std::vector<LogCapture*> captures;
};

// The descriptor a crash handler writes to; a lock-free atomic is safe to read from a signal.
std::atomic<int> g_crashFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

LogState& State() {
    static LogState state;
    return state;
}

void CloseFile(LogState& s) {
    g_crashFd.store(-1);
    if (s.file >= 0) ::close(s.file);
    s.file = -1;
}

// "2027-01-03T22:40:01.123Z ": when the line was written, for whoever reads the file.
void AppendTimestamp(fmt::memory_buffer& line) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    fmt::format_to(std::back_inserter(line), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z ",
                   utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                   now.tv_nsec / 1000000);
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

// A new, empty log file renamed over path: whatever was linked there keeps its bytes.
int ReplaceWithOwnFile(const std::string& path, std::string& why) {
    const std::string fresh = path + ".new";
    ::unlink(fresh.c_str());
    const int fd =
        ::open(fresh.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        ::unlink(fresh.c_str());
        return -1;
    }
    return fd;
}

// Opened as the saved records are: no link is followed, and anything but a regular file (a pipe
// would hold the open, a device would take lines without end) is refused. A file with a second
// name is another file's bytes (a record's, say): it is replaced, never appended to.
int OpenLogFile(const std::string& path, long long& size, std::string& why, std::string& note) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    if (info.st_nlink > 1) {
        ::close(fd);
        fd = ReplaceWithOwnFile(path, why);
        if (fd < 0) {
            why = fmt::format("it has {} links and cannot be replaced ({})", info.st_nlink, why);
            return -1;
        }
        note = fmt::format(
            "Log: {} had {} links (it shared its bytes with another file); it was replaced by a "
            "file of its own",
            path, info.st_nlink);
        info.st_size = 0;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);  // a regular file: writes may block as usual
    size = info.st_size;
    return fd;
}

// The full file becomes "<path>.1" (the one before it goes) and a new one is started.
void Rotate(LogState& s) {
    CloseFile(s);
    const std::string previous = s.path + ".1";
    std::string why, note;
    if (::rename(s.path.c_str(), previous.c_str()) != 0) {
        why = std::strerror(errno);
    } else {
        s.file = OpenLogFile(s.path, s.fileBytes, why, note);
        g_crashFd.store(s.file);
    }
    // Left unrotated it would grow without end: a log that cannot be bounded is closed.
    if (s.file < 0)
        Log::Write(LogLevel::Warning,
                   fmt::format("Log: cannot start a new log file {} ({}); it is closed", s.path, why));
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo && level >= s.minEcho) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file >= 0) {
        fmt::memory_buffer line;  // on the stack for any ordinary line
        AppendTimestamp(line);
        fmt::format_to(std::back_inserter(line), "[{}] {}\n", LogLevelName(level), text);
        if (s.fileBytes >= s.mostFileBytes) Rotate(s);  // closes the file when it cannot
        if (s.file >= 0 && AppendLine(s.file, std::string_view(line.data(), line.size()))) {
            s.fileBytes += static_cast<long long>(line.size());
        } else if (s.file >= 0) {
            // A full disk or a failing card costs the log file, never the game.
            const std::string why = std::strerror(errno);
            CloseFile(s);
            Write(LogLevel::Warning,
                  fmt::format("Log: cannot write to the log file ({}); it is closed", why));
        }
    }
    for (LogCapture* c : s.captures)
        if (!c->keep_ || c->keep_(level, text)) c->lines_.push_back({level, std::string(text)});
}

// Must agree with the outputs in Write, because formatted messages are dropped when this is false.
// A capture counts for every level, even if its filter would reject the line.
bool Log::Heard(LogLevel level) {
    const LogState& s = State();
    return (s.echo && level >= s.minEcho) || s.file >= 0 || !s.captures.empty();
}

void Log::SetEchoToStderr(bool on) {
    State().echo = on;
}
void Log::SetMinimumEchoLevel(LogLevel level) {
    State().minEcho = level;
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    CloseFile(s);
    s.path = path;
    if (path.empty()) return;
    std::string why, note;
    s.file = OpenLogFile(path, s.fileBytes, why, note);
    g_crashFd.store(s.file);
    if (s.file < 0) {
        s.path.clear();
        Write(LogLevel::Warning, fmt::format("Log: cannot open log file {} ({})", path, why));
    }
    if (!note.empty()) Write(LogLevel::Warning, note);
}

void Log::SetMostFileBytes(long long bytes) {
    State().mostFileBytes = bytes > 0 ? bytes : kDefaultMostFileBytes;
}

int Log::FileDescriptorForCrash() {
    return g_crashFd.load();
}

LogCapture::LogCapture(Keep keep) : keep_(keep) {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::ContainsSubstring(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

}  // namespace brisal
