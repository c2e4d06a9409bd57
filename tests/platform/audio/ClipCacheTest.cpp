/*
 * Checks how a clip cache turns JSON descriptions on disk into audio clips. The fixture gives a
 * test its own temporary folder; Write puts a description there, and Get on a cache rooted at that
 * folder reads, parses and shares it. Samples come later, on first read or from a worker, and are
 * compared with a direct run of ClipParser and ClipSynthesizer over the same text. A wrong,
 * missing or refused file still gives a clip, but a silent one, and the failure tests expect one
 * logged error for it. The last test uses the game's own asset folder instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipParser.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {

class ClipCacheTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern has to be a
    // writable string, and root_ can only be taken from it after the call.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisal-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Takes the path as Get does, without an extension: "Audio/Beep" becomes Audio/Beep.json under
    // root_. The folders are made first because ofstream does not create them, and the unnamed
    // stream closes at the end of its statement, so the text is complete before a cache reads it.
    void Write(const std::string& resourcePath, const std::string& text) {
        auto file = root_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path root_;
    LogCapture log_;
};

TEST_F(ClipCacheTest, LoadsRendersAndSharesAClip) {
    Write("Audio/Beep", R"({"layers":[{"wave":"sine","duration":0.25,"frequency":880}]})");
    ClipCache cache(root_, {22050, 2});
    auto a = cache.Get("Audio/Beep");
    EXPECT_EQ(a->Name(), "Audio/Beep");
    EXPECT_EQ(a->FrameCount(), 5513u);  // 5512.5 rounds up
    EXPECT_NEAR(a->Duration(), 0.25, 1e-3);
    EXPECT_FALSE(a->IsMusic());
    // The same clip object comes back, not a second one with equal contents.
    EXPECT_EQ(cache.Get("Audio/Beep"), a);
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

// Loading a clip costs no synthesis: a silent device plays it through without its samples, and the
// first real read renders exactly what rendering the description gives.
TEST_F(ClipCacheTest, RendersOnlyWhenTheSamplesAreFirstRead) {
    const char* text =
        R"({"layers":[{"wave":"noise","duration":0.2,"frequency":3000},{"wave":"sine","delay":0.1,"duration":0.3}]})";
    Write("Audio/Burst", text);
    const AudioFormat format{22050, 2};
    ClipCache cache(root_, format);
    auto clip = cache.Get("Audio/Burst");
    EXPECT_FALSE(clip->IsRendered());
    EXPECT_FALSE(clip->IsSilent());
    // The second layer ends last, at 0.1 + 0.3 = 0.4 s, while the first ends at 0.2 s. The length
    // is known although nothing is rendered yet.
    EXPECT_NEAR(clip->Duration(), 0.4, 1e-3);

    NullAudioDevice device(format);
    const VoiceId voice = device.Play(clip, {}, false);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Update(0.5);
    EXPECT_FALSE(device.IsPlaying(voice)) << "ended after its length";
    EXPECT_FALSE(clip->IsRendered()) << "a silent device needs no samples";

    const auto expected =
        ClipSynthesizer::Render(*ClipParser::Parse(nlohmann::json::parse(text)).clip, format);
    // Samples() is the call that renders, so the checks that the clip is not rendered have to come
    // before it.
    EXPECT_EQ(clip->Samples(), expected);
    EXPECT_TRUE(clip->IsRendered());
    EXPECT_EQ(clip->Samples().size(), clip->FrameCount() * 2);
}

// With render-ahead every clip with sound renders on a worker without anyone asking for its
// samples, and gives the same samples as rendering it on the spot; a silent one renders nothing.
TEST_F(ClipCacheTest, RenderAheadRendersEveryClipWithSound) {
    const char* tune = R"({"music":{"tempo":240,"tracks":[{"wave":"triangle","notes":["C4:1","E4:1"]}]}})";
    const char* beepText = R"({"layers":[{"wave":"sine","duration":0.1}]})";
    Write("Audio/Tune", tune);
    Write("Audio/Beep", beepText);
    const AudioFormat format{22050, 2};
    ClipCache cache(root_, format);
    cache.SetRenderAhead(true);
    auto music = cache.Get("Audio/Tune");
    auto beep = cache.Get("Audio/Beep");
    auto missing = cache.Get("Audio/Missing");
    // Waits up to 3000 x 10 ms = 30 s for the worker and stops as soon as both clips are done. It
    // polls IsRendered because reading Samples() would render on this thread and hide a worker
    // that never ran.
    for (int i = 0; i < 3000 && !(music->IsRendered() && beep->IsRendered()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(music->IsRendered());
    EXPECT_TRUE(beep->IsRendered());
    EXPECT_TRUE(missing->IsSilent());
    EXPECT_EQ(music->Samples(),
              ClipSynthesizer::Render(*ClipParser::Parse(nlohmann::json::parse(tune)).clip, format));
    EXPECT_EQ(beep->Samples(),
              ClipSynthesizer::Render(*ClipParser::Parse(nlohmann::json::parse(beepText)).clip, format));
}

TEST_F(ClipCacheTest, MusicClipsAreMarked) {
    Write("Audio/Tune", R"({"music":{"tempo":120,"tracks":[{"wave":"triangle","notes":["C4:1","E4:1"]}]}})");
    ClipCache cache(root_);
    auto clip = cache.Get("Audio/Tune");
    EXPECT_TRUE(clip->IsMusic());
    // Two one-beat notes at 120 beats per minute last 2 x 0.5 = 1 s.
    EXPECT_NEAR(clip->Duration(), 1.0, 1e-3);
}

// Each wrong clip gives exactly one error naming the file and where in it, and a silent clip.
TEST_F(ClipCacheTest, BadClipLogsOneErrorAndIsSilent) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The messages are compared whole, so a change of wording, names or range in the parser has to
    // be made here too. After the file name comes the place in the JSON: /layers/0/wave is the
    // wave of the first layer. In the last case the extra comma leaves a closing brace at column
    // 44 where a key must come, and the text after that position is worded by the JSON library.
    const Case cases[] = {
        {R"({"layers":[{"wave":"sqare","duration":0.1}]})",
         R"(Audio/Bad.json: /layers/0/wave: expected one of sine, square, triangle, saw, noise, got "sqare")"},
        {R"({"layers":[{"wave":"sine","duration":"long"}]})",
         "Audio/Bad.json: /layers/0/duration: expected a number, got a string"},
        {R"({"layers":[{"wave":"sine","duration":0.1,"pitch":3}]})",
         "Audio/Bad.json: /layers/0/pitch: unknown field (expected one of wave, duty, duration, delay, "
         "frequency, "
         "envelope, volume, vibrato, lowpass)"},
        {R"({"layers":[{"wave":"sine"}]})", R"(Audio/Bad.json: /layers/0: missing field "duration")"},
        {R"({"layers":[{"wave":"sine","duration":1e9}]})",
         "Audio/Bad.json: /layers/0/duration: expected a number from 0.001 to 60, got 1000000000"},
        {R"({"layers":[{"wave":"sine","duration":0.1,"envelope":{"sustain":2}}]})",
         "Audio/Bad.json: /layers/0/envelope/sustain: expected a number from 0 to 1, got 2"},
        {R"({"layers":[{"wave":"sine","duration":0.1,"frequency":{"start":100,"curve":"log"}}]})",
         R"(Audio/Bad.json: /layers/0/frequency/curve: expected one of linear, exponential, got "log")"},
        {R"({"layers":[{"wave":"sine","duration":0.1,"frequency":[1,2]}]})",
         "Audio/Bad.json: /layers/0/frequency: expected a number or an object, got an array"},
        {R"({"layers":[]})", "Audio/Bad.json: /layers: expected at least one entry"},
        {R"({"volume":1})", R"(Audio/Bad.json: /: expected exactly one of "layers" or "music")"},
        {R"([1,2])", "Audio/Bad.json: /: expected an object, got an array"},
        {R"({"music":{"tempo":120,"tracks":[{"wave":"sine","notes":["C4:1","X9:1"]}]}})",
         R"(Audio/Bad.json: /music/tracks/0/notes/1: expected a note like "C4:1", "F#3:0.5" or "R:0.5", got "X9:1")"},
        {R"({"music":{"tempo":120,"tracks":[{"wave":"sine","notes":[4]}]}})",
         "Audio/Bad.json: /music/tracks/0/notes/0: expected a string, got a number"},
        {R"({"music":{"tempo":60,"tracks":[{"wave":"sine","notes":["C4:64","C4:64"]}]}})",
         "Audio/Bad.json: /music/tracks/0/notes: the notes last longer than 60 seconds"},
        {R"({"layers":[{"wave":"sine","duration":0.1}],})",
         "Audio/Bad.json: parse error at line 1, column 44: syntax error while parsing object key - "
         "unexpected '}'; "
         "expected string literal"},
    };
    // The cases reuse one path, and a cache keeps what it has loaded, so each needs a new cache or
    // it would get the first case's clip. Clearing the log makes the comparison cover this case's
    // single error.
    for (const Case& c : cases) {
        Write("Audio/Bad", c.json);
        log_.Clear();
        ClipCache cache(root_);
        auto clip = cache.Get("Audio/Bad");
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsSilent()) << c.json;
        EXPECT_EQ(log_.Errors(), std::vector<std::string>{c.error}) << c.json;
    }
}

TEST_F(ClipCacheTest, MissingFileIsLoggedOnceAndCachedSilent) {
    ClipCache cache(root_);
    EXPECT_TRUE(cache.Get("Audio/Nope")->IsSilent());
    // Answered from the cache: a failed load is remembered as a silent clip, so a sound asked for
    // often does not fill the log.
    EXPECT_TRUE(cache.Get("Audio/Nope")->IsSilent());
    ASSERT_EQ(log_.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log_.ContainsSubstring("Audio/Nope.json: file not found"));
}

TEST_F(ClipCacheTest, PathsOutsideTheAssetFolderAreRefused) {
    Write("Secret", R"({"layers":[{"wave":"sine","duration":0.1}]})");
    ClipCache cache(root_ / "Audio");
    for (const char* path : {"../Secret", "/etc/passwd", "Audio//Shot", "./Shot", "", "a\\..\\b"}) {
        // Cleared per path, so that the count of one is for this path and not a running total.
        log_.Clear();
        EXPECT_TRUE(cache.Get(path)->IsSilent()) << path;
        EXPECT_EQ(log_.CountLevel(LogLevel::Error), 1) << path;
    }
}

TEST_F(ClipCacheTest, CommentsInClipFilesAreAllowed) {
    // The newline ends the // comment; without it the object would be part of the comment.
    // nlohmann's parser rejects comments unless told to ignore them, so the loader has to ask for
    // that.
    Write("Audio/Commented", "// a short blip\n{\"layers\":[{\"wave\":\"sine\",\"duration\":0.1}]}");
    ClipCache cache(root_);
    EXPECT_FALSE(cache.Get("Audio/Commented")->IsSilent());
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

// The game's own clips must all load cleanly.
TEST(GameClips, EveryAuthoredClipLoads) {
    LogCapture log;
    ClipCache cache(BRISAL_ASSET_DIR);
    const char* effects[] = {"Shot",    "Laser",   "Explosion", "Pickup", "Coin",
                             "UIClick", "Missile", "Bomb",      "Shield", "Death"};
    const char* music[] = {"MenuMusic", "LevelMusic_0", "LevelMusic_1", "LevelMusic_2", "LevelMusic_3"};
    for (const char* name : effects) {
        auto clip = cache.Get(std::string("Audio/") + name);
        EXPECT_FALSE(clip->IsSilent()) << name;
        EXPECT_FALSE(clip->IsMusic()) << name;
    }
    for (const char* name : music) {
        auto clip = cache.Get(std::string("Audio/") + name);
        EXPECT_TRUE(clip->IsMusic()) << name;
        EXPECT_GT(clip->Duration(), 4.0) << name;
    }
    // Comparing the list itself, not its size, makes a failure print the messages.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace brisal
