/*
 * Checks the clip synthesizer and the note parser by measuring their output. JSON text goes
 * through Parsed into a ClipDefinition, which RenderMono turns into float samples and Render into
 * integer ones for a given format. ZeroCrossings then stands in for pitch or brightness and Peak
 * for loudness, both over a range of sample indexes. The ranges follow from the sample rate, so
 * changing a rate or duration means working out the indexes again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/ClipParser.h"
#include "platform/audio/ClipSynthesizer.h"

namespace brisal {
namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. On a parse failure
// the caller gets a default definition, so the test goes on as failed rather than reading an empty
// optional.
ClipDefinition Parsed(const char* text) {
    ClipParseResult r = ClipParser::Parse(nlohmann::json::parse(text));
    EXPECT_TRUE(r.clip) << r.error;
    return r.clip.value_or(ClipDefinition{});
}

// Counts sign changes between neighbours in [begin, end), starting one in so that nothing before
// begin is read. Zero counts as positive: -1, 0, 1, -1 gives 2, one at the step to 0 and one at
// the last step.
int ZeroCrossings(const std::vector<float>& s, std::size_t begin, std::size_t end) {
    int n = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

float Peak(const std::vector<float>& s, std::size_t begin, std::size_t end) {
    float p = 0.0f;
    for (std::size_t i = begin; i < end; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(ClipSynthesizer, FrameCountFollowsDurationDelayAndFormat) {
    struct Case {
        const char* json;
        AudioFormat format;
        std::size_t frames;
    };
    const Case cases[] = {
        {R"({"layers":[{"wave":"sine","duration":0.5}]})", {44100, 2}, 22050},
        {R"({"layers":[{"wave":"sine","duration":0.5}]})", {48000, 1}, 24000},
        // The longest layer, counting its delay, sets the length.
        {R"({"layers":[{"wave":"saw","duration":0.1},{"wave":"noise","delay":0.2,"duration":0.3}]})",
         {44100, 2},
         22050},
        // 8 beats at 120 beats per minute: 4 seconds.
        {R"({"music":{"tempo":120,"tracks":[{"wave":"square","notes":["C4:4","R:2","G4:2"]}]}})",
         {44100, 2},
         176400},
        // The longest track sets the loop: 3 beats at 120 beats per minute.
        {R"({"music":{"tempo":120,"tracks":[{"wave":"sine","notes":["C4:1"]},{"wave":"saw","notes":["R:1","E4:2"]}]}})",
         {44100, 1},
         66150},
    };
    for (const Case& c : cases) {
        const ClipDefinition clip = Parsed(c.json);
        auto pcm = ClipSynthesizer::Render(clip, c.format);
        EXPECT_EQ(pcm.size(), c.frames * c.format.channels) << c.json;
        // Clips know their length before they are rendered; the two must never drift apart.
        EXPECT_EQ(ClipSynthesizer::FrameCount(clip, c.format.sampleRate), c.frames) << c.json;
    }
}

TEST(ClipSynthesizer, EveryWaveStartsAndEndsNearSilence) {
    for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
        std::string json = std::string(R"({"layers":[{"wave":")") + wave +
                           R"(","duration":0.3,"frequency":440,"envelope":{"attack":0.01,"release":0.05}}]})";
        auto s = ClipSynthesizer::RenderMono(Parsed(json.c_str()), 44100);
        // 0.3 x 44100. It is an ASSERT because size() - 20 below would wrap round on a much
        // shorter result.
        ASSERT_EQ(s.size(), 13230u);
        // The attack is 441 samples and the release 2205, so 5 and 20 samples are about 1% of each
        // ramp; even a square wave has to be quiet there.
        EXPECT_LT(Peak(s, 0, 5), 0.02f) << wave;
        EXPECT_LT(Peak(s, s.size() - 20, s.size()), 0.02f) << wave;
        EXPECT_GT(Peak(s, 0, s.size()), 0.5f) << wave;
    }
}

TEST(ClipSynthesizer, PitchSweepRaisesZeroCrossingRate) {
    for (const char* curve : {"linear", "exponential"}) {
        std::string json = std::string(R"({"layers":[{"wave":"sine","duration":1.0,
            "frequency":{"start":200,"end":2000,"curve":")") +
                           curve + R"("}}]})";
        auto s = ClipSynthesizer::RenderMono(Parsed(json.c_str()), 44100);
        int early = ZeroCrossings(s, 0, 11025);
        int late = ZeroCrossings(s, s.size() - 11025, s.size());
        // Each window is a quarter of a second. In the linear sweep the mean pitch is 425 Hz early
        // and 1775 Hz late, about 212 crossings against 887, so a factor of 3 leaves room.
        EXPECT_GT(late, 3 * early) << curve;
    }
    // A constant pitch crosses zero twice per cycle.
    auto steady = ClipSynthesizer::RenderMono(
        Parsed(R"({"layers":[{"wave":"sine","duration":1.0,"frequency":500}]})"), 44100);
    EXPECT_NEAR(ZeroCrossings(steady, 0, steady.size()), 1000, 4);
}

TEST(ClipSynthesizer, NoiseVariesAndRendersTheSameEachTime) {
    ClipDefinition def = Parsed(R"({"layers":[{"wave":"noise","duration":0.2,"frequency":8000}]})");
    auto a = ClipSynthesizer::RenderMono(def, 44100);
    auto b = ClipSynthesizer::RenderMono(def, 44100);
    // Exact equality matters: the cache test on first reads compares a noise clip with a separate
    // rendering, which works only if noise repeats.
    EXPECT_EQ(a, b);
    auto [lo, hi] = std::minmax_element(a.begin() + 1000, a.begin() + 2000);
    EXPECT_GT(*hi - *lo, 0.5f);
    EXPECT_GT(ZeroCrossings(a, 1000, 2000), 20);
}

TEST(ClipSynthesizer, LowPassDarkensNoise) {
    auto open = ClipSynthesizer::RenderMono(
        Parsed(R"({"layers":[{"wave":"noise","duration":0.5,"frequency":20000}]})"), 44100);
    auto dark = ClipSynthesizer::RenderMono(
        Parsed(R"({"layers":[{"wave":"noise","duration":0.5,"frequency":20000,"lowpass":300}]})"), 44100);
    EXPECT_LT(ZeroCrossings(dark, 2000, 20000), ZeroCrossings(open, 2000, 20000) / 4);
}

TEST(ClipSynthesizer, LoudMixIsClampedNotWrapped) {
    auto pcm = ClipSynthesizer::Render(
        Parsed(
            R"({"volume":2,"layers":[{"wave":"square","duration":0.1,"volume":2},{"wave":"square","duration":0.1,"volume":2}]})"),
        {44100, 2});
    // max_element on an empty range returns end(), which must not be dereferenced.
    ASSERT_FALSE(pcm.empty());
    // Square waves of the same phase add up; past full scale every sample stays at the rails.
    EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
    EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32767);
}

TEST(ClipSynthesizer, RestsAreSilentAndTracksPadToTheLongest) {
    auto s = ClipSynthesizer::RenderMono(Parsed(R"({"music":{"tempo":60,"tracks":[
        {"wave":"sine","notes":["R:1","A4:1"]},
        {"wave":"sine","notes":["A3:0.5"]}]}})"),
                                         8000);
    ASSERT_EQ(s.size(), 16000u);
    // One beat is 8000 samples. The short track ends at 4000 and the other rests until 8000, so
    // between them nothing is mixed in and the peak is exactly zero.
    EXPECT_EQ(Peak(s, 4000, 8000), 0.0f);
    EXPECT_GT(Peak(s, 8000, 16000), 0.5f);
}

TEST(ClipParser, Notes) {
    struct Case {
        const char* text;
        bool ok;
        double frequency;
        double beats;
    };
    // Pitches are equal-tempered with A4 at 440: C4 is nine semitones lower, 440 x 2^(-9/12) =
    // 261.626. Letters may be lower case and a rest has frequency 0. Beats have to be a positive
    // number with nothing after it, and a two-digit octave is refused.
    const Case cases[] = {
        {"A4:1", true, 440.0, 1.0},    {"C4:0.5", true, 261.626, 0.5}, {"C#4:2", true, 277.183, 2.0},
        {"Bb2:1", true, 116.541, 1.0}, {"a5:0.25", true, 880.0, 0.25}, {"R:0.5", true, 0.0, 0.5},
        {"C4", false, 0, 0},           {"H4:1", false, 0, 0},          {"C4:0", false, 0, 0},
        {"C4:-1", false, 0, 0},        {"C44:1", false, 0, 0},         {"C4:1x", false, 0, 0},
        {":1", false, 0, 0},           {"C#:1", false, 0, 0},          {"C4:nan", false, 0, 0},
    };
    for (const Case& c : cases) {
        Note n;
        ASSERT_EQ(ClipParser::ParseNote(c.text, n), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_NEAR(n.frequency, c.frequency, 0.01) << c.text;
        EXPECT_DOUBLE_EQ(n.beats, c.beats) << c.text;
    }
}

}  // namespace
}  // namespace brisal
