/*
 * Drives the quality controller with made-up frame times and checks when it lowers the level, what
 * it then draws with, and what survives a scene load or a restart. The controller gathers frames
 * into samples of a quarter of a second and moves a score by each sample's distance from 29.5 fps:
 * poor samples add to it, good ones take off, and a score above 118 drops the level. A test first
 * makes the controller with a chosen device preset, then feeds it samples or calls LowerQuality
 * directly, and reads the level, the renderer's preset, the cameras and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/QualityController.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StorageModule.h"

namespace brisal {
namespace {

using Q = QualityController;

// The controller is fed frame times by hand: the test is its frame clock.
class QualityControllerTest : public testing::GameTest {
protected:
    // The preset has to be set before Initialise, because the controller takes the renderer's
    // preset at that moment as the device's default and as the ceiling for its automatic levels.
    Q& Make(int devicePreset = 3) {
        Render().renderer().SetQuality(devicePreset);
        Q::Initialise();
        Q* q = Q::Get();
        EXPECT_NE(q, nullptr);
        return *q;
    }
    // Feeds frames of frameSeconds until `samples` samples have closed or the level changed;
    // returns how many samples closed.
    static int FeedSamples(Q& q, float frameSeconds, int samples) {
        // The level at entry is remembered so that feeding stops at the first drop. The sample
        // that causes the drop is still counted, so the returned number is the sample on which the
        // level fell.
        const Q::QualityLevel start = q.level();
        int closed = 0;
        while (closed < samples && q.level() == start) {
            q.CountFrame(frameSeconds);
            // A frame count back at zero is the sign that this frame closed a sample.
            if (q.sampledFrames() == 0) ++closed;
        }
        return closed;
    }
    Camera& AddCamera(int samples) {
        Camera* c = engine().CreateObject("Cam")->AddComponent<Camera>();
        c->ambientOcclusionSamples = samples;
        return *c;
    }
    int Preset() { return Render().renderer().Quality(); }
};

// A steady frame rate: on which sample the level first drops (0: not within the samples fed).
TEST_F(QualityControllerTest, SteadyFrameRatesDropOnTheSampleTheScoreCrossesTheTolerance) {
    // The expected samples follow from the score having to pass 118. At 9.5 a sample, twelve make
    // 114 and the thirteenth 123.5. At the capped 14.75, eight make exactly 118 and the ninth
    // 132.75. The 20 fps frames are a hair over 0.05 s so that five of them close a quarter-second
    // sample instead of falling just short.
    struct Case {
        const char* what;
        float frameSeconds;
        int dropsOnSample;
    };
    const std::vector<Case> cases = {
        {"samples of 20 fps add 9.5 each", 0.0500001f, 13},
        {"10 fps adds the capped 14.75", 0.1f, 9},
        {"a device at half a frame a second counts as 10 fps", 2.f, 9},
        {"29 fps samples (28 measured) settle before they cross", 1.f / 29.f, 0},
        {"60 fps never drops", 1.f / 60.f, 0},
    };
    for (const Case& c : cases) {
        // Each row needs a new controller, since the score and the level would otherwise carry
        // over from the row before.
        Restart();
        // With preset 5 each level has a preset of its own, so one drop lands on High. A lower
        // device preset would make the drop skip levels.
        Q& q = Make(5);
        const int closed = FeedSamples(q, c.frameSeconds, 40);
        if (c.dropsOnSample == 0) {
            EXPECT_EQ(q.level(), Q::Highest) << c.what;
        } else {
            EXPECT_EQ(q.level(), Q::High) << c.what;
            EXPECT_EQ(closed, c.dropsOnSample) << c.what;
            EXPECT_TRUE(log_.ContainsSubstring("Lowered quality to High (")) << c.what;
            EXPECT_EQ(q.samplesScore(), 0.f) << c.what << ": the drop starts the score again";
        }
    }
}

// The tolerance itself is still allowed: 8 x 14.75 = 118, and only a higher score drops the level.
// These values are exact in binary, which is why the score can be compared with plain equality.
TEST_F(QualityControllerTest, EightCappedSamplesMakeExactlyTheToleranceAndDoNotDrop) {
    Q& q = Make();
    EXPECT_EQ(FeedSamples(q, 0.1f, 8), 8);
    EXPECT_EQ(q.samplesScore(), 118.f);
    EXPECT_EQ(q.level(), Q::Highest);
}

TEST_F(QualityControllerTest, AGoodSampleTakesItsMarginOffTheScore) {
    Q& q = Make();
    FeedSamples(q, 0.0500001f, 2);  // 2 x 9.5
    ASSERT_EQ(q.samplesScore(), 19.f);
    // Ten frames of exactly 0.025 s could round to just under the quarter second and need an
    // eleventh, so a microsecond is added to each. The score then goes from 19 to 19 - 10.5 = 8.5.
    FeedSamples(q, 0.25f / 10.f + 1e-6f, 1);  // 10 frames: 40 fps takes 10.5 off
    EXPECT_EQ(q.fps(), 40.f);
    EXPECT_FLOAT_EQ(q.samplesScore(), 8.5f);
}

TEST_F(QualityControllerTest, TheTimePastASampleCarriesIntoTheNext) {
    Q& q = Make();
    // Tenth-of-a-second frames: 0.3 s closes the first sample with 0.05 over, 0.05 + 0.3 the
    // second with 0.1 over, so the third closes after two frames.
    std::vector<float> fps;
    for (int frame = 0; frame < 8; ++frame) {
        q.CountFrame(0.1f);
        if (q.sampledFrames() == 0) fps.push_back(q.fps());
    }
    // The rate is the number of frames in the sample over the fixed 0.25 s, not over the time they
    // really took: 3 / 0.25 = 12 and 2 / 0.25 = 8, though the frames come at a steady 10 fps.
    EXPECT_EQ(fps, (std::vector<float>{12.f, 12.f, 8.f}));
}

TEST_F(QualityControllerTest, OneLongFrameCountsAsOneSlowFrameNotAsManyPoorSamples) {
    Q& q = Make();
    FeedSamples(q, 1.f / 60.f, 4);
    // Taken at full length, 3 s would fill twelve samples, enough poor ones to drop the level.
    q.CountFrame(3.f);  // a loading hitch
    FeedSamples(q, 1.f / 60.f, 12);
    EXPECT_EQ(q.level(), Q::Highest);
    // The good samples leave the score at 0; they do not build up a negative credit.
    EXPECT_EQ(q.samplesScore(), 0.f);
    EXPECT_GT(q.fps(), Q::TargetFPS);
}

TEST_F(QualityControllerTest, FourSecondsWithoutAPoorSampleSettleTheLevelForTheScene) {
    Q& q = Make();
    log_.Clear();
    // Five seconds of frames, to go well past the four that settle the level. The line must still
    // be logged once only.
    for (int i = 0; i < 60 * 5; ++i) q.CountFrame(1.f / 60.f);
    int stableLines = 0;
    for (const LogLine& l : log_.Lines())
        if (l.text.starts_with("FPS has been stable @") &&
            l.text.ends_with(" for 4s. Quality will remain at Highest"))
            ++stableLines;
    EXPECT_EQ(stableLines, 1);
    // Unsettled, the ninth of these samples would drop the level.
    FeedSamples(q, 0.1f, 30);
    EXPECT_EQ(q.level(), Q::Highest) << "settled: poor samples change nothing in this scene";
}

TEST_F(QualityControllerTest, ASceneLoadStartsAgainAtHighestButTheLowestReachedStays) {
    Q& q = Make(5);
    q.LowerQuality();
    q.LowerQuality();
    q.LowerQuality();
    ASSERT_EQ(q.level(), Q::Poor);
    // Leaves a score of 3 x 14.75 = 44.25, below the tolerance, so that the reset to 0 after the
    // load has something to clear.
    FeedSamples(q, 0.1f, 3);
    engine().scenes().LoadScene("MainMenu");
    Frames(1);
    EXPECT_EQ(q.level(), Q::Highest);
    EXPECT_EQ(q.samplesScore(), 0.f);
    EXPECT_EQ(q.fps(), 60.f);
    EXPECT_EQ(Q::LowestSelectedQualityLevel(), Q::Poor);
    EXPECT_TRUE(log_.Contains("Set quality to Highest"));

    // An overlay over the screen is not a new scene.
    q.LowerQuality();
    engine().scenes().LoadScene("Settings", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(q.level(), Q::High);
}

TEST_F(QualityControllerTest, LevelsUseTheDevicesPresetAtMostAndLowestTheCheapest) {
    Q& q = Make(2);
    EXPECT_TRUE(log_.Contains("Default System Quality Level: Poor (2)"));
    // Indexed by level, from Lowest at 0 to Highest at 5: the result is the smaller of the level's
    // own preset and the device's 2.
    const std::vector<int> expected = {0, 1, 2, 2, 2, 2};
    for (int level = Q::Lowest; level <= Q::Highest; ++level)
        EXPECT_EQ(q.QualitySettingFromLevel(Q::QualityLevel(level)), expected[size_t(level)]) << level;

    EXPECT_EQ(Preset(), 2);
    q.LowerQuality();
    EXPECT_EQ(q.level(), Q::Low) << "High, Medium and Poor would draw what Highest does here: passed over";
    EXPECT_TRUE(log_.Contains("Lowered quality to Low (60fps)"));
    EXPECT_EQ(Preset(), 1);
    EXPECT_TRUE(log_.Contains("Quality Settings Level: Low"));
    q.LowerQuality();
    EXPECT_EQ(q.level(), Q::Lowest);
    EXPECT_EQ(Preset(), 0);
    q.LowerQuality();  // nothing lower
    EXPECT_EQ(q.level(), Q::Lowest);
}

// On the software rasteriser's Medium default, Highest, High and Medium share the preset and its
// occlusion cap: the first drop goes straight to Poor, the first level that is cheaper.
TEST_F(QualityControllerTest, ADropPassesOverLevelsThatWouldDrawTheSame) {
    Q& q = Make(3);
    // The drop comes on the same thirteenth sample as with preset 5; the device's preset only
    // decides which level it lands on.
    EXPECT_EQ(FeedSamples(q, 0.0500001f, 40), 13);
    EXPECT_EQ(q.level(), Q::Poor);
    EXPECT_EQ(Preset(), 2);
    EXPECT_EQ(Q::LowestSelectedQualityLevel(), Q::Poor);
    q.LowerQuality();
    EXPECT_EQ(q.level(), Q::Low);
}

TEST_F(QualityControllerTest, OcclusionSamplesOnlyEverGoDownAndTheLowLevelsSwitchItOff) {
    // Both cameras exist before the controller is made, so the first check below also covers what
    // starting at Highest does to them. Each level sets a ceiling, and a camera keeps the smaller
    // of that and its present value.
    Camera& authoredMedium = AddCamera(2);
    Camera& authoredLowest = AddCamera(0);
    Q& q = Make(5);
    EXPECT_EQ(authoredMedium.ambientOcclusionSamples, 2) << "Highest asks for high: never raised";
    q.LowerQuality();  // High: medium
    EXPECT_EQ(authoredMedium.ambientOcclusionSamples, 2);
    q.LowerQuality();  // Medium: low
    EXPECT_EQ(authoredMedium.ambientOcclusionSamples, 1);
    EXPECT_EQ(authoredLowest.ambientOcclusionSamples, 0);
    q.LowerQuality();  // Poor: lowest
    EXPECT_EQ(authoredMedium.ambientOcclusionSamples, 0);
    // Poor brings the samples down to 0 but leaves the effect on; the switch itself goes off at
    // Low.
    EXPECT_TRUE(authoredMedium.ambientOcclusion);
    q.LowerQuality();  // Low: off
    EXPECT_FALSE(authoredMedium.ambientOcclusion);
    EXPECT_FALSE(authoredLowest.ambientOcclusion);
}

TEST_F(QualityControllerTest, ModelCachesFollowTheLowestLevelReached) {
    struct Case {
        Q::QualityLevel lowest;
        int ships, animals;
    };
    const int everyShip = Q::ShipModelCacheSize();
    const std::vector<Case> cases = {
        {Q::Highest, everyShip, 128},
        {Q::High, everyShip, 128},
        {Q::Medium, 10, 10},
        {Q::Poor, 10, 10},
        {Q::Low, 3, 5},
        {Q::Lowest, 3, 5},
    };
    Q& q = Make(5);
    // The rows run from the highest level to the lowest, so one controller can walk down through
    // them all. The lowest level reached never rises again, so the order matters.
    for (const Case& c : cases) {
        while (q.level() > c.lowest) q.LowerQuality();
        EXPECT_EQ(Q::LowestSelectedQualityLevel(), c.lowest);
        EXPECT_EQ(Q::ShipModelCacheSize(), c.ships) << Q::LevelName(c.lowest);
        EXPECT_EQ(Q::AnimalModelCacheSize(), c.animals) << Q::LevelName(c.lowest);
    }
    EXPECT_GE(everyShip, 1000);
}

TEST_F(QualityControllerTest, APinnedPresetHoldsWhateverTheFrameRate) {
    // The pin is set before the controller exists, and Initialise starts it at that preset's
    // level.
    Q::PinPresetForLaunch(1);
    Q& q = Make();
    EXPECT_EQ(q.level(), Q::Low);
    EXPECT_EQ(Preset(), 1);
    EXPECT_EQ(q.systemDesiredQualityLevel(), 3) << "the device's own default, not the pin";
    FeedSamples(q, 0.1f, 20);
    EXPECT_EQ(q.level(), Q::Low);
    engine().scenes().LoadScene("MainMenu");
    Frames(1);
    EXPECT_EQ(q.level(), Q::Low) << "a scene load keeps a pinned preset";
    EXPECT_EQ(Q::LowestSelectedQualityLevel(), Q::Low);
}

TEST_F(QualityControllerTest, TheGraphicsChoiceIsStoredAndAWrongOneIsReplacedByAuto) {
    Q& q = Make();
    Q::SetChoice(4);
    EXPECT_EQ(q.pinnedPreset(), 4);
    // The device's default limits the automatic levels only, so preset 4 holds on a device set to
    // 3.
    EXPECT_EQ(Preset(), 4) << "a player's choice may be above the device's default";
    Restart();
    EXPECT_EQ(Q::StoredChoice(), 4);
    // Make puts the renderer back to 3, so High here can only come from the stored choice.
    Q& again = Make();
    EXPECT_EQ(again.level(), Q::High);
    EXPECT_EQ(again.pinnedPreset(), 4);

    Q::SetChoice(Q::kAutoChoice);
    EXPECT_FALSE(again.pinnedPreset().has_value());
    EXPECT_EQ(again.level(), Q::Highest);
    EXPECT_EQ(Preset(), 3);

    // Written straight to the preferences, past SetChoice. Reading it back through StoredChoice is
    // what finds the bad value, logs it and deletes the key, so that call comes before the other
    // two checks.
    Prefs().SetInt(Q::kChoiceKey, 99);
    EXPECT_EQ(Q::StoredChoice(), Q::kAutoChoice);
    EXPECT_TRUE(log_.ContainsSubstring("Graphics choice 99 is not Auto or a preset"));
    EXPECT_FALSE(Prefs().HasKey(Q::kChoiceKey));
}

}  // namespace
}  // namespace brisal
