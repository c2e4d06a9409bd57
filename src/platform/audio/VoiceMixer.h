#pragma once
// The game's own mixer: sums the playing voices into 16-bit output and keeps the sum below full
// scale, whatever plays at once. A master gain leaves headroom for the usual overlap (a few shots,
// a hit and the music); a peak limiter catches the rest (a death over a salvo over an explosion):
// it turns the gain down at once on a frame that would pass the ceiling and lets it back up over a
// fraction of a second, so a burst is heard a little quieter instead of clicking.
//
// The sounding device mixes on its audio thread while the game starts and stops voices on the main
// thread; every call takes the mixer's lock for the few microseconds it needs. Voices play the
// clip's own samples (the clip is kept alive while it sounds); they are rendered before the voice
// is added, never on the audio thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFormat.h"

namespace brisal {

struct MixerSettings {
    float masterGain = 0.8f;       // every voice's level is scaled by this before the limiter
    float ceiling = 0.891f;        // the limiter's largest output, as a share of full scale (-1 dBFS)
    float releaseSeconds = 0.25f;  // how long the gain takes to come most of the way back up
    bool limiter = true;           // off only to hear (or measure) what the sum would do unguarded
};

class VoiceMixer {
public:
    explicit VoiceMixer(AudioFormat format, MixerSettings settings = {});

    const AudioFormat& Format() const { return format_; }
    const MixerSettings& Settings() const { return settings_; }

    // A music clip replaces the music voice that plays (if any) and always loops.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetGain(VoiceId voice, VoiceGain gain);
    float OutputVolume(VoiceId voice) const;
    int PlayingCount() const;
    void SetListenerVolume(float volume);
    float ListenerVolume() const;

    // Writes frames interleaved frames of the mix into out (frames x channels values), advances
    // every voice and drops the ones that ended.
    void Mix(std::int16_t* out, std::size_t frames);

    // The limiter's present gain (1 when it is not holding anything back).
    float LimiterGain() const;

private:
    struct Voice {
        VoiceId id = kNoVoice;
        std::shared_ptr<const AudioClip> clip;
        const std::int16_t* samples = nullptr;
        std::size_t frames = 0;
        std::size_t position = 0;  // next frame to play
        VoiceGain gain;
        bool loop = false;
        bool music = false;
    };

    int IndexOf(VoiceId voice) const;  // -1 when not playing
    void MixVoice(const Voice& v, float level, std::size_t frames);
    void Limit(std::int16_t* out, std::size_t frames);

    AudioFormat format_;
    MixerSettings settings_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;  // one block of the mix before the limiter
    VoiceId nextId_ = 1;
    float listener_ = 1.0f;
    float limiterGain_ = 1.0f;
    float releasePerFrame_ = 0.0f;
};

}  // namespace brisal
