#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

// Counts how often a line holding it is formatted.
struct Tally {
    int* formatted;
};

}  // namespace
}  // namespace brisal

template <>
struct fmt::formatter<brisal::Tally> : fmt::formatter<int> {
    auto format(const brisal::Tally& t, format_context& ctx) const {
        return fmt::formatter<int>::format(++*t.formatted, ctx);
    }
};

namespace brisal {

TEST(Log, CaptureSeesLinesWithLevels) {
    LogCapture capture;
    Log::Info("[Boot] Starting");
    Log::Warning("count {}", 3);
    Log::Error("bad");
    EXPECT_TRUE(capture.Contains("[Boot] Starting"));
    EXPECT_TRUE(capture.Contains("count 3"));
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"bad"});
}

TEST(Log, LinesNobodyReadsAreNotFormatted) {
    // Tests echo errors only and no log file is open: an info line with no capture goes nowhere.
    int formatted = 0;
    Log::Info("tally {}", Tally{&formatted});
    EXPECT_EQ(formatted, 0);
    EXPECT_FALSE(Log::Heard(LogLevel::Info));
    EXPECT_TRUE(Log::Heard(LogLevel::Error));
    {
        LogCapture capture;
        Log::Info("tally {}", Tally{&formatted});
        EXPECT_EQ(formatted, 1);
        EXPECT_TRUE(capture.Contains("tally 1"));
    }
    // Longer than the formatting buffer kept on the stack: still whole.
    LogCapture capture;
    const std::string long_(2000, 'x');
    Log::Warning("{}|{}", long_, long_);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, long_ + "|" + long_);
}

}  // namespace brisal
