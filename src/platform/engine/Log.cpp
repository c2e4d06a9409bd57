#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace brisal {
namespace {

struct LogState {
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
    std::unique_ptr<std::ofstream> file;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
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
    if (s.echo && level >= s.minEcho) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file && *s.file) {
        *s.file << '[' << LogLevelName(level) << "] " << text << '\n';
        s.file->flush();
    }
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Log::SetEchoToStderr(bool on) { State().echo = on; }
void Log::SetMinimumEchoLevel(LogLevel level) { State().minEcho = level; }

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    s.file.reset();
    if (path.empty()) return;
    s.file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*s.file) {
        s.file.reset();
        Write(LogLevel::Warning, "Log: cannot open log file " + path);
    }
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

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
