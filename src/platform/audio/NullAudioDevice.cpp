/*
 * Keeps a table of playing voices and moves their positions forward only when Update is called,
 * with no sound or clock behind it. At most one voice is music, tracked in music_, which is
 * cleared whenever that voice goes.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace brisal {

VoiceId NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) {
    if (!clip || clip->IsSilent()) return kNoVoice;
    bool music = clip->IsMusic();
    if (music) Stop(music_);
    VoiceId id = nextId_++;
    // Music loops whatever the caller asked for.
    voices_[id] = Voice{std::move(clip), gain, loop || music, 0.0};
    if (music) music_ = id;
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
    if (voice == music_) music_ = kNoVoice;
}

void NullAudioDevice::StopAll() {
    voices_.clear();
    music_ = kNoVoice;
}

void NullAudioDevice::SetGain(VoiceId voice, VoiceGain gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

float NullAudioDevice::OutputVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : MixedVolume(it->second.gain, listener_);
}

void NullAudioDevice::SetListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudioDevice::Update(double dt) {
    if (dt <= 0.0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        double length = v.clip->Duration();
        v.position += dt;
        if (v.position < length) {
            ++it;
        } else if (v.loop) {
            // One step may span several passes: at length 2, position 1.5 plus a dt of 5 gives
            // 6.5, which wraps to 0.5.
            v.position = std::fmod(v.position, length);
            ++it;
        } else {
            // Must run before the erase, which invalidates the iterator.
            if (it->first == music_) music_ = kNoVoice;
            it = voices_.erase(it);
        }
    }
}

double NullAudioDevice::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0 : it->second.position;
}

}  // namespace brisal
