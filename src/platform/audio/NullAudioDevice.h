#pragma once
// The silent device for headless runs and tests. It keeps what a real device would (which voices
// play, their loop flag and volume, the listener volume) and ends a non-looping voice once the
// caller has advanced time past the clip's length with Update(dt).

#include <map>

#include "platform/audio/AudioDevice.h"

namespace brisal {

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(AudioFormat format = {}) : format_(format) {}

    const char* BackendName() const override { return "null"; }
    AudioFormat Format() const override { return format_; }

    VoiceId Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
    void SetGain(VoiceId voice, VoiceGain gain) override;
    float OutputVolume(VoiceId voice) const override;
    int PlayingCount() const override { return static_cast<int>(voices_.size()); }

    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return listener_; }

    void Update(double dt) override;

    // Seconds into the clip the voice has reached (within the current pass when looping); -1 if gone.
    double Position(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceGain gain;
        bool loop = false;
        double position = 0.0;
    };

    AudioFormat format_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    VoiceId music_ = kNoVoice;
    float listener_ = 1.0f;
};

}  // namespace brisal
