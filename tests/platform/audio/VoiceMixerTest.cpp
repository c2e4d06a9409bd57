// The game's mixer: voices are summed with headroom and a limiter, so however many loud sounds
// overlap no sample reaches full scale; quiet sound passes untouched; voices end, loop and replace
// the music as the devices promise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OfflineAudioDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace brisal {
namespace {

constexpr AudioFormat kFormat{44100, 2};

// A stereo square wave of the given amplitude (of 32767) and length.
std::shared_ptr<const AudioClip> Square(float amplitude, double seconds, double hz = 220,
                                        bool music = false) {
    const auto frames = static_cast<std::size_t>(seconds * kFormat.sampleRate);
    std::vector<std::int16_t> samples(frames * 2);
    const auto level = static_cast<std::int16_t>(std::lround(amplitude * 32767));
    for (std::size_t f = 0; f < frames; ++f) {
        const bool high = std::fmod(static_cast<double>(f) * hz / kFormat.sampleRate, 1.0) < 0.5;
        samples[2 * f] = samples[2 * f + 1] = high ? level : static_cast<std::int16_t>(-level);
    }
    return std::make_shared<AudioClip>("square", kFormat, std::move(samples), music);
}

struct Rendered {
    int peak = 0;
    long long fullScale = 0;
};

Rendered Render(VoiceMixer& mixer, double seconds) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kFormat.sampleRate) * 2);
    mixer.Mix(out.data(), out.size() / 2);
    Rendered r;
    for (std::int16_t s : out) {
        const int m = std::abs(static_cast<int>(s));
        r.peak = std::max(r.peak, m);
        if (m >= 32767) ++r.fullScale;
    }
    return r;
}

TEST(VoiceMixer, NoPileOfLoudVoicesReachesFullScale) {
    struct Case {
        const char* what;
        int voices;
        float amplitude;
    };
    const Case cases[] = {
        {"one voice at full scale", 1, 1.0f},
        {"a salvo of six shots", 6, 0.6f},
        {"thirty explosions at once", 30, 0.9f},
    };
    for (const Case& c : cases) {
        VoiceMixer mixer(kFormat);
        for (int i = 0; i < c.voices; ++i) mixer.Play(Square(c.amplitude, 0.5, 110.0 + 37 * i), {}, false);
        const Rendered r = Render(mixer, 0.5);
        EXPECT_EQ(r.fullScale, 0) << c.what;
        EXPECT_LE(r.peak, std::lround(mixer.Settings().ceiling * 32767) + 1) << c.what;
    }
    // The same pile without the limiter is what clipped: the sum runs into full scale.
    VoiceMixer unguarded(kFormat, MixerSettings{.limiter = false});
    for (int i = 0; i < 6; ++i) unguarded.Play(Square(0.6f, 0.5, 110.0 + 37 * i), {}, false);
    EXPECT_GT(Render(unguarded, 0.5).fullScale, 0);
}

TEST(VoiceMixer, QuietSoundPassesAtTheMasterGainAndTheLimiterLetsGo) {
    VoiceMixer mixer(kFormat);
    mixer.Play(Square(0.25f, 0.2), {}, false);
    const Rendered quiet = Render(mixer, 0.2);
    EXPECT_NEAR(quiet.peak, 0.25 * 32767 * mixer.Settings().masterGain, 2);
    EXPECT_FLOAT_EQ(mixer.LimiterGain(), 1.0f);

    // A burst pulls the gain down; once it is over the gain comes back within the release.
    for (int i = 0; i < 10; ++i) mixer.Play(Square(0.9f, 0.1, 150.0 + 11 * i), {}, false);
    Render(mixer, 0.1);
    EXPECT_LT(mixer.LimiterGain(), 0.5f);
    Render(mixer, mixer.Settings().releaseSeconds);
    EXPECT_GT(mixer.LimiterGain(), 0.95f);
}

TEST(VoiceMixer, VoicesEndLoopAndTheMusicIsReplaced) {
    VoiceMixer mixer(kFormat);
    const VoiceId shot = mixer.Play(Square(0.3f, 0.1), {}, false);
    const VoiceId hum = mixer.Play(Square(0.3f, 0.1), {}, true);
    const VoiceId tune = mixer.Play(Square(0.1f, 0.3, 220, true), {}, false);
    EXPECT_EQ(mixer.PlayingCount(), 3);
    Render(mixer, 0.15);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(hum));
    Render(mixer, 1.0);
    EXPECT_TRUE(mixer.IsPlaying(tune)) << "music always loops";
    const VoiceId next = mixer.Play(Square(0.1f, 0.3, 330, true), {}, false);
    EXPECT_FALSE(mixer.IsPlaying(tune));
    EXPECT_TRUE(mixer.IsPlaying(next));

    // A muted voice keeps its place and still ends on time.
    const VoiceId muted = mixer.Play(Square(0.5f, 0.1), VoiceGain{0.0f, false}, false);
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(muted));
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_EQ(Render(mixer, 0.05).peak, 0);
}

TEST(OfflineAudioDevice, RendersTheTimeItIsGivenAndCountsFullScale) {
    OfflineAudioDevice device(kFormat);
    device.SetKeepSamples(true);
    device.SetListenerVolume(0.5f);
    const VoiceId v = device.Play(Square(0.5f, 1.0), {}, false);
    EXPECT_FLOAT_EQ(device.OutputVolume(v), 0.5f);
    for (int i = 0; i < 30; ++i) device.Update(1.0 / 60.0);
    EXPECT_NEAR(device.SecondsRendered(), 0.5, 1.0 / kFormat.sampleRate);
    EXPECT_EQ(device.Samples().size(), static_cast<std::size_t>(device.FramesRendered()) * 2);
    EXPECT_NEAR(device.Peak(), 0.5 * 0.5 * 32767 * device.mixer().Settings().masterGain, 2);
    EXPECT_EQ(device.FullScaleSamples(), 0);
    device.Update(0.6);
    EXPECT_FALSE(device.IsPlaying(v));
}

}  // namespace
}  // namespace brisal
