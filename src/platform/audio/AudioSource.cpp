/*
 * Connects the fields that content sets to the SoundPlayer that makes the sound. Creation gives
 * the player its device and settings; after that the setters write both field and player, and
 * Play() pushes all fields again, so direct field writes take effect there.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioModule.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void AudioSource::OnCreate() {
    player_.SetDevice(Audio().device());
    ApplySettings();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    player_.Stop();
}

void AudioSource::ApplySettings() {
    // Looks the clip up only when the path has changed, so replaying the same sound leaves the
    // player's clip alone.
    if (clip != loadedClip_) {
        player_.SetClip(clip.empty() ? nullptr : Audio().clips().Get(clip));
        loadedClip_ = clip;
    }
    player_.SetLoop(loop);
    player_.SetMute(mute);
    player_.SetVolume(volume);
    player_.SetIgnoreListenerVolume(ignoreListenerVolume);
}

void AudioSource::SetClip(const std::string& resourcePath) {
    clip = resourcePath;
    ApplySettings();
}

void AudioSource::Play() {
    // Before OnCreate the player has no device, so the call is dropped.
    if (!IsCreated()) return;
    ApplySettings();
    player_.Play();
}

void AudioSource::PlayOneShot(const std::string& resourcePath, float volumeScale) {
    if (!IsCreated() || resourcePath.empty()) return;
    player_.PlayOneShot(Audio().clips().Get(resourcePath), volumeScale);
}

void AudioSource::Stop() {
    player_.Stop();
}

void AudioSource::SetMute(bool m) {
    // The field must change too, or the next ApplySettings() would bring the old value back.
    mute = m;
    player_.SetMute(m);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    player_.SetLoop(l);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    player_.SetVolume(v);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume = ignore;
    player_.SetIgnoreListenerVolume(ignore);
}

void RegisterAudioTypes() {
    TypeRegistry::Get()
        .Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
}

}  // namespace brisal
