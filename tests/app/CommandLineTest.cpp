/*
 * Each test hands ParseCommandLine a list of arguments, with no program name in front, and
 * inspects the CommandLine that comes back. Results arrive in three ways: fields hold the values
 * read, error holds the complaint about a refused command line, and notes holds remarks on flags
 * that are accepted but change nothing. Error and note texts are compared whole, so rewording a
 * message in the parser means changing it here too. The tests start no engine and share no state.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace brisal {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    // Switches that stand alone are mixed with flags that take the next argument, so a flag
    // consuming one argument too many or too few upsets what follows. If --headless took a value,
    // it would swallow --frames and leave 100 to be refused as an unknown flag.
    const CommandLine cl = ParseCommandLine(
        {"--headless", "--frames", "100", "--seconds", "2.5", "--realtime", "--data-dir", "/tmp/d", "--seed",
         "7", "--level", "generator_1", "--autoplay", "--screenshot", "o.png", "--fullscreen", "--show-fps"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 100);
    EXPECT_DOUBLE_EQ(*cl.seconds, 2.5);
    EXPECT_TRUE(cl.realtime);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    // An empty optional never equals a number, so this also fails when the seed was not set at
    // all.
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.level, "generator_1");
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.screenshot, "o.png");
    EXPECT_TRUE(cl.fullscreen);
    EXPECT_TRUE(cl.showFps);
}

TEST(CommandLine, WithoutFlagsTheSeedIsLeftToTheClock) {
    const CommandLine cl = ParseCommandLine({});
    EXPECT_TRUE(cl.error.empty());
    // Absence has to stay distinct from 0, because 0 is itself a seed that can be asked for.
    EXPECT_FALSE(cl.seed.has_value());
    EXPECT_EQ(cl.scene, "Boot");
}

// Every value a flag refuses: missing, empty, another flag in its place, junk after a number,
// numbers past their type or their range, and numbers that are not finite.
TEST(CommandLine, BadFlagsAreReported) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A value that is absent, empty or replaced by another flag has its own wording, apart from
    // one that is there but unreadable. A leading hyphen alone does not make a flag: -1 reaches
    // the number check, while -h is reported as a flag. Several numbers sit just past a limit:
    // 9223372036854775808 is one more than a signed 64-bit integer holds, 4294967296 one more than
    // 32 unsigned bits hold, and 1e999 overflows a double. "--autoplay-loop 0" without --autoplay
    // gets the range message, so a bad value is reported ahead of the missing companion flag.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", ""}, "--frames needs a value, not an empty one"},
        {{"--frames", "ten"}, "--frames needs a whole number >= 0"},
        {{"--frames", "-1"}, "--frames needs a whole number >= 0"},
        {{"--frames", "10x"}, "--frames needs a whole number >= 0"},
        {{"--frames", " 10"}, "--frames needs a whole number >= 0"},
        {{"--frames", "1e3"}, "--frames needs a whole number >= 0"},
        {{"--frames", "9223372036854775808"}, "--frames needs a whole number >= 0"},
        {{"--frames", "--headless"}, "--frames needs a value before --headless"},
        {{"--seconds", "nan"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "NaN"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "inf"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "infinity"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "-inf"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "-0.5"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "1e999"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", "2s"}, "--seconds needs a finite number >= 0"},
        {{"--seconds", ""}, "--seconds needs a value, not an empty one"},
        {{"--quality", "6"}, "--quality needs a whole number 0 to 5"},
        {{"--time-server", "time.example"}, "--time-server needs an http:// or https:// address, or local"},
        {{"--time-server", "ftp://time.example"},
         "--time-server needs an http:// or https:// address, or local"},
        {{"--ads", "sometimes"}, "--ads needs off, local or fail"},
        {{"--ads"}, "--ads needs a value"},
        {{"--analytics-url", "--headless"}, "--analytics-url needs a value before --headless"},
        {{"--quality", "99999999999"}, "--quality needs a whole number 0 to 5"},
        {{"--seed", "-1"}, "--seed needs a whole number 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed needs a whole number 0 to 4294967295"},
        {{"--seed", "0x10"}, "--seed needs a whole number 0 to 4294967295"},
        {{"--seed"}, "--seed needs a value"},
        {{"--level", ""}, "--level needs a value, not an empty one"},
        {{"--level", "--autoplay"}, "--level needs a value before --autoplay"},
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value before --headless"},
        {{"--assets", ""}, "--assets needs a value, not an empty one"},
        {{"--screenshot", ""}, "--screenshot needs a value, not an empty one"},
        {{"--screenshot", "-h"}, "--screenshot needs a value before -h"},
        {{"--scene", ""}, "--scene needs a value, not an empty one"},
        {{"--scene"}, "--scene needs a value"},
        {{"--autoplay", "--autoplay-loop"}, "--autoplay-loop needs a value"},
        {{"--autoplay", "--autoplay-loop", "0"}, "--autoplay-loop needs a whole number >= 1"},
        {{"--autoplay", "--autoplay-loop", "-3"}, "--autoplay-loop needs a whole number >= 1"},
        {{"--autoplay", "--autoplay-loop", "2.5"}, "--autoplay-loop needs a whole number >= 1"},
        {{"--autoplay", "--autoplay-loop", "99999999999"}, "--autoplay-loop needs a whole number >= 1"},
        {{"--autoplay-loop", "3"}, "--autoplay-loop needs --autoplay"},
        {{"--autoplay-loop", "0"}, "--autoplay-loop needs a whole number >= 1"},
        {{"--bogus"}, "unknown flag --bogus"},
        {{"--frames=10"}, "unknown flag --frames=10"},
        {{"generator_0"}, "unknown flag generator_0"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = ParseCommandLine(c.args);
        // The arguments are printed on failure because many rows share one message, which would
        // not tell them apart.
        EXPECT_EQ(cl.error, c.error) << testing::PrintToString(c.args);
    }
}

// The edges that are still good values.
TEST(CommandLine, NumbersAtTheirLimitsAreRead) {
    EXPECT_EQ(ParseCommandLine({"--frames", "0"}).frames, 0);
    // The largest signed 64-bit value; one more is refused in the table above.
    EXPECT_EQ(ParseCommandLine({"--frames", "9223372036854775807"}).frames, 9223372036854775807LL);
    EXPECT_EQ(*ParseCommandLine({"--seconds", "0"}).seconds, 0.0);
    // Huge but finite, so it passes: seconds has no upper limit of its own below what a double can
    // hold.
    EXPECT_EQ(*ParseCommandLine({"--seconds", "1e300"}).seconds, 1e300);
    EXPECT_EQ(ParseCommandLine({"--seed", "4294967295"}).seed, 4294967295u);
    EXPECT_EQ(ParseCommandLine({"--seed", "0"}).seed, 0u);
    // A value may begin with a hyphen as long as it is not taken for a flag, so a directory called
    // -dir stays usable.
    EXPECT_EQ(ParseCommandLine({"--data-dir", "-dir"}).dataDir, "-dir");
    // The loop count comes before the --autoplay it depends on, so that dependency can only be
    // judged once the whole list has been read.
    EXPECT_EQ(ParseCommandLine({"--autoplay-loop", "1", "--autoplay"}).autoplayLoop, 1);
    EXPECT_FALSE(ParseCommandLine({"--autoplay"}).autoplayLoop.has_value());
}

TEST(CommandLine, AFlagWithNoEffectIsNoted) {
    // A harmless leftover flag yields a note instead of an error. The next two lines put it ahead
    // of --autoplay, which must produce neither, so the order of the two does not matter.
    EXPECT_EQ(ParseCommandLine({"--autoplay-continue"}).notes,
              std::vector<std::string>{"--autoplay-continue has no effect without --autoplay"});
    EXPECT_TRUE(ParseCommandLine({"--autoplay-continue", "--autoplay"}).notes.empty());
    EXPECT_TRUE(ParseCommandLine({"--autoplay-continue", "--autoplay"}).error.empty());
}

TEST(CommandLine, QualityIsAPresetIndexOrTheDevicesChoice) {
    EXPECT_EQ(ParseCommandLine({"--time-server", "https://time.example"}).timeServer, "https://time.example");
    EXPECT_EQ(ParseCommandLine({"--time-server", "local"}).timeServer, "local");
    EXPECT_FALSE(ParseCommandLine({}).quality.has_value());
    EXPECT_EQ(ParseCommandLine({"--quality", "0"}).quality, 0);
    EXPECT_EQ(ParseCommandLine({"--quality", "5"}).quality, 5);
    for (const char* bad : {"6", "-1", "high", "3.5"}) {
        const CommandLine cl = ParseCommandLine({"--quality", bad});
        EXPECT_EQ(cl.error, "--quality needs a whole number 0 to 5") << bad;
        // A refused value must leave the field unset: 3.5 may not be kept as 3, nor 6 be stored
        // and then complained about.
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
    // Both sides must be present, with nothing after them, and lie within 64 to 8192. 63x720
    // misses the lower limit by one, 1280x9000 passes the upper one on the height alone, and
    // 1280x720x3 has a good size followed by junk.
    for (const char* bad :
         {"1280", "x720", "1280x", "1280x720x3", "0x720", "63x720", "1280x9000", "-5x720", "wide"}) {
        const CommandLine cl = ParseCommandLine({"--window", bad});
        EXPECT_EQ(cl.error, "--window needs a size WxH, each side 64 to 8192") << bad;
        // The default width survives a refusal, so 63x720 must not leave 63 behind.
        EXPECT_EQ(cl.windowWidth, 1280) << bad;
    }
}

}  // namespace
}  // namespace brisal
