/*
 * Turns one clip and its settings into device voices: a main voice that each Play replaces, and a
 * list of overlapping one-shots that keep their own scale. Gains come from GainFor, both when a
 * voice starts and when ApplyGains pushes a changed setting to running voices. The device is
 * locked afresh in each call that needs it. Voice ids mean something only to the device that gave
 * them out, so Stop has to run before device_ changes.
 */
#include "platform/audio/SoundPlayer.h"

#include <algorithm>
#include <utility>

namespace brisal {

SoundPlayer::SoundPlayer(std::weak_ptr<AudioDevice> device) : device_(std::move(device)) {}

SoundPlayer::~SoundPlayer() {
    Stop();
}

// The source is left without a device or voices, so its destructor cannot stop sounds that now
// belong here.
SoundPlayer::SoundPlayer(SoundPlayer&& other) noexcept
    : device_(std::move(other.device_)),
      clip_(std::move(other.clip_)),
      main_(std::exchange(other.main_, kNoVoice)),
      oneShots_(std::move(other.oneShots_)),
      volume_(other.volume_),
      mute_(other.mute_),
      loop_(other.loop_),
      ignoreListenerVolume_(other.ignoreListenerVolume_) {
    other.oneShots_.clear();
}

SoundPlayer& SoundPlayer::operator=(SoundPlayer&& other) noexcept {
    if (this != &other) {
        // Must come before device_ is overwritten, or the old voices would play on with nobody
        // holding their ids.
        Stop();
        device_ = std::move(other.device_);
        clip_ = std::move(other.clip_);
        main_ = std::exchange(other.main_, kNoVoice);
        oneShots_ = std::move(other.oneShots_);
        other.oneShots_.clear();
        volume_ = other.volume_;
        mute_ = other.mute_;
        loop_ = other.loop_;
        ignoreListenerVolume_ = other.ignoreListenerVolume_;
    }
    return *this;
}

void SoundPlayer::SetDevice(std::weak_ptr<AudioDevice> device) {
    Stop();
    device_ = std::move(device);
}

void SoundPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held leaves the main voice playing.
    if (clip == clip_) return;
    if (auto device = device_.lock()) device->Stop(main_);
    main_ = kNoVoice;
    clip_ = std::move(clip);
}

void SoundPlayer::Play() {
    auto device = device_.lock();
    if (!device) return;
    device->Stop(main_);
    main_ = device->Play(clip_, GainFor(1.0f), loop_);
}

void SoundPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    auto device = device_.lock();
    if (!device) return;
    // Nothing reports the end of a one-shot, so dropping finished ones here keeps the list from
    // growing with each call.
    ForgetFinishedOneShots(*device);
    float scale = std::max(0.0f, volumeScale);
    VoiceId voice = device->Play(std::move(clip), GainFor(scale), false);
    // The scale is stored without the volume, so ApplyGains can work out the gain again after
    // volume or mute changes.
    if (voice != kNoVoice) oneShots_.push_back({voice, scale});
}

void SoundPlayer::Stop() {
    if (auto device = device_.lock()) {
        device->Stop(main_);
        for (const OneShot& s : oneShots_) device->Stop(s.voice);
    }
    // Forgotten even when the device is gone, as the ids are useless without it.
    main_ = kNoVoice;
    oneShots_.clear();
}

bool SoundPlayer::IsPlaying() const {
    auto device = device_.lock();
    if (!device) return false;
    if (device->IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return device->IsPlaying(s.voice); });
}

void SoundPlayer::SetMute(bool mute) {
    mute_ = mute;
    ApplyGains();
}

void SoundPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void SoundPlayer::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume_ = ignore;
    ApplyGains();
}

float SoundPlayer::OutputVolume() const {
    auto device = device_.lock();
    return device ? device->OutputVolume(main_) : 0.0f;
}

VoiceGain SoundPlayer::GainFor(float scale) const {
    // Volume 0.5 with scale 1.5 gives 0.75, while scale 3 gives 1.5 and is capped at 1. Mute
    // leaves volume_ alone, so unmuting brings the old gain back.
    return VoiceGain{mute_ ? 0.0f : std::min(1.0f, volume_ * scale), ignoreListenerVolume_};
}

void SoundPlayer::ApplyGains() {
    auto device = device_.lock();
    if (!device) return;
    device->SetGain(main_, GainFor(1.0f));
    for (const OneShot& s : oneShots_) device->SetGain(s.voice, GainFor(s.scale));
}

void SoundPlayer::ForgetFinishedOneShots(AudioDevice& device) {
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
}

}  // namespace brisal
