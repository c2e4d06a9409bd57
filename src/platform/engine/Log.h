#pragma once
// The development log. Every problem the game meets is written here at one of three levels with a
// fixed text, and the game carries on. Lines go to standard error, to the log file in the data
// directory once one is opened, and to any capture a test installs.

#include <fmt/format.h>

#include <functional>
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

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Standard error is on by default; tests and benchmarks switch it off to keep output readable.
    static void SetEchoToStderr(bool on);
    static void SetMinimumEchoLevel(LogLevel level);
    // Appends every later line to this file (the data directory's log). Empty path closes it.
    static void OpenFile(const std::string& path);
};

// Collects every line written while it lives; tests assert on it.
class LogCapture {
public:
    LogCapture();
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
    std::vector<LogLine> lines_;
};

const char* LogLevelName(LogLevel level);

}  // namespace brisal
