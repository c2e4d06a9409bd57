#pragma once
// The development log. Every problem the game meets is written here at one of three levels with a
// fixed text, and the game carries on. Lines go to standard error, to the log file in the data
// directory once one is opened, and to any capture a test installs.
//
// The log file is bounded: each line carries the UTC time it was written (for the reader only;
// nothing in the game reads it back), and once the file reaches its cap it is renamed to
// "<name>.1" (replacing the one before) and a new file is started, so the two never hold much
// more than twice the cap. A log file that shares its bytes with another file (a hard link) is
// replaced by a file of its own before anything is written, so no line lands in a saved record.

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace brisal {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Formatted only when someone reads the level (standard error, the log file or a capture), and
    // then into a buffer on the stack: a line written in flight costs no allocation.
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Warning, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Error, f, std::forward<Args>(args)...);
    }

    // Whether a line of this level goes anywhere.
    static bool Heard(LogLevel level);

    // Standard error is on by default; tests and benchmarks switch it off to keep output readable.
    static void SetEchoToStderr(bool on);
    static void SetMinimumEchoLevel(LogLevel level);
    // Appends every later line to this file (the data directory's log). Empty path closes it.
    static void OpenFile(const std::string& path);
    // The size at which the log file is rotated (kDefaultMostFileBytes unless a test sets less).
    static void SetMostFileBytes(long long bytes);
    static constexpr long long kDefaultMostFileBytes = 1 << 20;
    // The open log file's descriptor, or -1: read by the crash handler, from a signal handler.
    static int FileDescriptorForCrash();

private:
    template <typename... Args>
    static void Emit(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        if (!Heard(level)) return;
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), f, std::forward<Args>(args)...);
        Write(level, std::string_view(text.data(), text.size()));
    }
};

// Collects every line written while it lives; tests assert on it.
class LogCapture {
public:
    // Keeps the lines for which keep is true (all of them without one): a long run that only
    // counts a few kinds of line need not store every other.
    using Keep = bool (*)(LogLevel level, std::string_view text);
    explicit LogCapture(Keep keep = nullptr);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;           // any line equal to text
    bool ContainsSubstring(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;               // lines equal to text
    int CountLevel(LogLevel level) const;
    std::vector<std::string> Errors() const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    Keep keep_;
    std::vector<LogLine> lines_;
};

const char* LogLevelName(LogLevel level);

}  // namespace brisal
