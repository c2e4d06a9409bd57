// Runs the real binary the way a player or CI would.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineFixture.h"

namespace brisal {
namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunBrisal(const std::string& args) {
    const std::string cmd = std::string(BRISAL_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AppRun, HeadlessFramesExitsCleanlyAndWritesTheLogFile) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult r = RunBrisal("--headless --frames 100 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Stopped after 100 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/brisal.log"));
    std::filesystem::remove_all(dir);
}

TEST(AppRun, HelpVersionAndBadFlags) {
    EXPECT_EQ(RunBrisal("--help").exitCode, 0);
    const RunResult v = RunBrisal("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.output.find("brisal "), std::string::npos);
    const RunResult bad = RunBrisal("--frames");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--frames needs a value"), std::string::npos);
}

}  // namespace
}  // namespace brisal
