#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace brisal {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    const CommandLine cl = ParseCommandLine({"--headless", "--frames", "100", "--seconds", "2.5", "--realtime",
                                             "--data-dir", "/tmp/d", "--seed", "7", "--level", "generator_1",
                                             "--autoplay", "--screenshot", "o.png", "--fullscreen"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 100);
    EXPECT_DOUBLE_EQ(*cl.seconds, 2.5);
    EXPECT_TRUE(cl.realtime);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.level, "generator_1");
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.screenshot, "o.png");
    EXPECT_TRUE(cl.fullscreen);
}

TEST(CommandLine, WithoutFlagsTheSeedIsLeftToTheClock) {
    const CommandLine cl = ParseCommandLine({});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_FALSE(cl.seed.has_value());
    EXPECT_EQ(cl.scene, "Boot");
}

TEST(CommandLine, BadFlagsAreReported) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number >= 0"},
        {{"--frames", "-1"}, "--frames needs a whole number >= 0"},
        {{"--seconds", "nan"}, "--seconds needs a number >= 0"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--bogus"}, "unknown flag --bogus"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
}

TEST(CommandLine, QualityIsAPresetIndexOrTheDevicesChoice) {
    EXPECT_FALSE(ParseCommandLine({}).quality.has_value());
    EXPECT_EQ(ParseCommandLine({"--quality", "0"}).quality, 0);
    EXPECT_EQ(ParseCommandLine({"--quality", "5"}).quality, 5);
    for (const char* bad : {"6", "-1", "high", "3.5", ""}) {
        const CommandLine cl = ParseCommandLine({"--quality", bad});
        EXPECT_EQ(cl.error, "--quality needs a whole number 0 to 5") << bad;
        EXPECT_FALSE(cl.quality.has_value()) << bad;
    }
}

TEST(CommandLine, WindowIsASizeWithinLimits) {
    const CommandLine plain = ParseCommandLine({});
    EXPECT_EQ(plain.windowWidth, 1280);
    EXPECT_EQ(plain.windowHeight, 720);
    const CommandLine phone = ParseCommandLine({"--window", "2340x1080"});
    EXPECT_TRUE(phone.error.empty());
    EXPECT_EQ(phone.windowWidth, 2340);
    EXPECT_EQ(phone.windowHeight, 1080);
    for (const char* bad : {"1280", "x720", "1280x", "1280x720x3", "0x720", "63x720", "1280x9000", "-5x720", "wide"}) {
        const CommandLine cl = ParseCommandLine({"--window", bad});
        EXPECT_EQ(cl.error, "--window needs a size WxH, each side 64 to 8192") << bad;
        EXPECT_EQ(cl.windowWidth, 1280) << bad;
    }
}

}  // namespace
}  // namespace brisal
