#pragma once
// A component that plays a clip named by resource path ("Audio/Shot"): play, play once, stop,
// mute, loop, volume and the switch that ignores the listener volume. Disabling it stops it.

#include <string>

#include "platform/audio/SoundPlayer.h"
#include "platform/engine/Component.h"

namespace brisal {

class AudioSource : public Component {
public:
    // Fields set by content.
    std::string clip;
    bool playOnAwake = false;
    bool loop = false;
    bool mute = false;
    float volume = 1.f;
    bool ignoreListenerVolume = false;

    void SetClip(const std::string& resourcePath);
    void Play();
    void PlayOneShot(const std::string& resourcePath, float volumeScale = 1.f);
    void Stop();
    bool IsPlaying() const { return player_.IsPlaying(); }
    void SetMute(bool m);
    void SetLoop(bool l);
    void SetVolume(float v);
    void SetIgnoreListenerVolume(bool ignore);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplySettings();
    SoundPlayer player_;
    std::string loadedClip_;
};

void RegisterAudioTypes();

}  // namespace brisal
