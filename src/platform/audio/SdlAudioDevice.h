#pragma once
// Output through SDL2_mixer. Each voice gets its own Mix_Chunk over the clip's PCM (no copy; the
// voice keeps the clip alive) on a channel found on demand; channel 0 is reserved for music, which
// loops. Only one can be open at a time, as the mixer is process-wide.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace brisal {

class SdlAudioDevice final : public AudioDevice {
public:
    // driver: an SDL audio driver name ("dummy"), or empty for SDL's own choice. Null when no
    // output could be opened; whyNot then says why.
    static std::unique_ptr<SdlAudioDevice> Open(const std::string& driver, std::string& whyNot);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* BackendName() const override { return "sdl"; }
    AudioFormat Format() const override { return format_; }
    const std::string& DriverName() const { return driver_; }

    VoiceId Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetGain(VoiceId voice, VoiceGain gain) override;
    float OutputVolume(VoiceId voice) const override;
    int PlayingCount() const override;

    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return listener_; }

    void Update(double dt) override;

private:
    // What one mixer channel is playing; id kNoVoice when free.
    struct Channel {
        VoiceId id = kNoVoice;
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        VoiceGain gain;
    };

    SdlAudioDevice(AudioFormat format, std::string driver, int channels);
    int ChannelOf(VoiceId voice) const;  // -1 when not on a channel
    void Release(int channel);
    void ReleaseFinished();
    void ApplyGain(int channel);
    int StartOnFreeChannel(Mix_Chunk* chunk, bool loop);

    AudioFormat format_;
    std::string driver_;
    std::vector<Channel> channels_;
    VoiceId nextId_ = 1;
    float listener_ = 1.0f;
};

}  // namespace brisal
