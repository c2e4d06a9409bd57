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

// The seed of a launch, from its "Random seed: N" line; empty when there is none.
std::string SeedOf(const RunResult& r) {
    const std::string marker = "Random seed: ";
    const size_t at = r.output.find(marker);
    if (at == std::string::npos) return {};
    const size_t start = at + marker.size();
    return r.output.substr(start, r.output.find('\n', start) - start);
}

// Each launch is seeded from the clock and says with what; --seed repeats a run.
TEST(AppRun, EachLaunchNamesItsSeedAndTheFlagChoosesIt) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult a = RunBrisal("--headless --frames 1 --data-dir " + dir);
    const RunResult b = RunBrisal("--headless --frames 1 --data-dir " + dir);
    const RunResult chosen = RunBrisal("--headless --frames 1 --seed 4242 --data-dir " + dir);
    ASSERT_FALSE(SeedOf(a).empty()) << a.output;
    EXPECT_NE(SeedOf(a), SeedOf(b));
    EXPECT_EQ(SeedOf(chosen), "4242") << chosen.output;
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

// The autopilot's summary names the level it flew; a level that does not exist is named in the log and
// the quick-start level is flown instead of an empty corridor.
TEST(AppRun, AutoplayFliesTheNamedLevelOrTheQuickStartOne) {
    struct Case {
        const char* level;
        const char* summary;
        bool unknown;
    };
    for (const Case& c : {Case{"generator_1", "Autoplay: level generator_1, distance ", false},
                          Case{"generator_9", "Autoplay: level generator_0, distance ", true}}) {
        const std::string dir = testing::MakeTempDir("brisal-run-");
        const RunResult r = RunBrisal(std::string("--headless --autoplay --seconds 4 --level ") + c.level +
                                      " --data-dir " + dir);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const size_t at = r.output.find(c.summary);
        ASSERT_NE(at, std::string::npos) << r.output;
        EXPECT_GT(std::stof(r.output.substr(at + std::string(c.summary).size())), 10.f) << r.output;
        EXPECT_EQ(r.output.find("Unknown level \"generator_9\"") != std::string::npos, c.unknown) << r.output;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace brisal
