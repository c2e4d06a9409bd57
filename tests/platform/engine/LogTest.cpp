#include <gtest/gtest.h>

#include "platform/engine/Log.h"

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

}  // namespace brisal
