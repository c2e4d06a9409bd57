#pragma once
// Where sounds are heard. A device plays clips as voices, each with its own volume, and applies the
// global listener volume to every voice that does not ignore it. Music clips take the one reserved
// music channel (a new music voice replaces the old) and always loop.
//
// Three backends: SDL2_mixer for real output; a null device for headless runs and tests, which
// keeps the same state and lets time advance through Update(dt); and an offline device that mixes
// like the SDL one into a buffer instead of a sound card (tests of what a scene sounds like).
// Open() picks one and never fails.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"

namespace brisal {

// Names one playing sound. Ids are never reused, so a stale id simply answers "not playing".
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceGain {
    float volume = 1.0f;  // [0, 1]; a muted source passes 0
    bool ignoreListenerVolume = false;
};

enum class AudioBackend { Auto, Sdl, Null, Offline };

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Auto and Sdl try SDL2_mixer on the default driver, then on SDL's dummy driver; if neither
    // opens, one warning is logged and the null device is returned. Null never touches SDL.
    static std::shared_ptr<AudioDevice> Open(AudioBackend backend = AudioBackend::Auto);

    virtual const char* BackendName() const = 0;
    // The format clips should be rendered in (see ClipCache).
    virtual AudioFormat Format() const = 0;

    // kNoVoice when the clip is null or silent, or no channel could be found.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetGain(VoiceId voice, VoiceGain gain) = 0;
    // What the voice is mixed at after the listener volume; 0 when it is not playing.
    virtual float OutputVolume(VoiceId voice) const = 0;
    virtual int PlayingCount() const = 0;

    // [0, 1]; changes every voice that does not ignore it, at once.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;

    // Once per frame: the null device advances its voices by dt; the SDL device frees finished ones.
    virtual void Update(double dt) = 0;
};

// The gain a voice is mixed at.
float MixedVolume(VoiceGain gain, float listenerVolume);

}  // namespace brisal
