#pragma once
// A device whose sound is summed by the game's own mixer (VoiceMixer): what is heard does not
// depend on how a sound library adds voices up, and the same mixing runs with or without a sound
// card. The SDL device feeds its output from it; the offline device renders it into a buffer.

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace brisal {

class MixerAudioDevice : public AudioDevice {
public:
    AudioFormat Format() const override { return mixer_.Format(); }

    VoiceId Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) override;
    void Stop(VoiceId voice) override { mixer_.Stop(voice); }
    void StopAll() override { mixer_.StopAll(); }
    bool IsPlaying(VoiceId voice) const override { return mixer_.IsPlaying(voice); }
    void SetGain(VoiceId voice, VoiceGain gain) override { mixer_.SetGain(voice, gain); }
    float OutputVolume(VoiceId voice) const override { return mixer_.OutputVolume(voice); }
    int PlayingCount() const override { return mixer_.PlayingCount(); }

    void SetListenerVolume(float volume) override { mixer_.SetListenerVolume(volume); }
    float ListenerVolume() const override { return mixer_.ListenerVolume(); }

    VoiceMixer& mixer() { return mixer_; }

protected:
    explicit MixerAudioDevice(AudioFormat format, MixerSettings settings = {}) : mixer_(format, settings) {}

    VoiceMixer mixer_;
};

}  // namespace brisal
