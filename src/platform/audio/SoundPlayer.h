#pragma once
// One sound source: a clip with play, play once, stop, mute, loop, volume and a switch to ignore
// the global listener volume. An AudioSource component owns one.
//
// - Play() starts the clip from the top, replacing what Play() started before.
// - PlayOneShot() overlaps: each call adds a voice at volume × scale, never looping, and leaves
//   the clip and the main voice alone.
// - Stop() ends every voice of this player; IsPlaying() is true while any of them sounds.
// - Mute keeps voices running at zero volume, so IsPlaying() stays true and unmuting resumes
//   where the sound has got to. Volume, mute and the switch apply to running voices at once.
// - Loop is read by the next Play(). Music clips always loop.
//
// The player holds the device weakly: once the device is gone every call is a harmless no-op.
// Destroying the player stops its voices.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace brisal {

class SoundPlayer {
public:
    explicit SoundPlayer(std::weak_ptr<AudioDevice> device = {});
    ~SoundPlayer();
    SoundPlayer(SoundPlayer&& other) noexcept;
    SoundPlayer& operator=(SoundPlayer&& other) noexcept;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void SetDevice(std::weak_ptr<AudioDevice> device);

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops what Play() started; one-shots run on.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool IgnoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore);

    // What the device mixes the main voice at (volume, mute and listener volume); 0 when silent.
    float OutputVolume() const;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    VoiceGain GainFor(float scale) const;
    void ApplyGains();
    void ForgetFinishedOneShots(AudioDevice& device);

    std::weak_ptr<AudioDevice> device_;
    std::shared_ptr<const AudioClip> clip_;
    VoiceId main_ = kNoVoice;
    std::vector<OneShot> oneShots_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool ignoreListenerVolume_ = false;
};

}  // namespace brisal
