/*
 * Sums the playing voices as floats, holds the sum under a ceiling and writes 16-bit samples. Mix
 * works block by block: it clears sum_, lets MixVoice add each audible voice, moves the positions
 * on, drops ended voices and calls Limit. The voices, listener volume and limiter gain are guarded
 * by mutex_, so Mix may run on an audio thread while other threads start and stop voices. IndexOf,
 * MixVoice and Limit take no lock themselves and count on the caller holding it.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace brisal {
namespace {

// The mix is summed in blocks of this many frames, so its buffer is made once.
constexpr std::size_t kBlockFrames = 512;
constexpr float kFullScale = 32767.0f;

}  // namespace

VoiceMixer::VoiceMixer(AudioFormat format, MixerSettings settings) : format_(format), settings_(settings) {
    // Both values are divisors later on, so neither may be zero.
    format_.channels = std::max(format_.channels, 1);
    format_.sampleRate = std::max(format_.sampleRate, 1);
    settings_.ceiling = std::clamp(settings_.ceiling, 0.01f, 1.0f);
    settings_.masterGain = std::clamp(settings_.masterGain, 0.0f, 1.0f);
    // The gain comes back up with a time constant of a third of the release: 95 % of the way by then.
    const float tau = std::max(settings_.releaseSeconds, 0.001f) / 3.0f;
    // The share of the missing gain regained per frame: a release of 0.3 s at 44100 Hz gives tau
    // 0.1 s, or 4410 frames, and a step of about 0.00023.
    releasePerFrame_ = 1.0f - std::exp(-1.0f / (tau * static_cast<float>(format_.sampleRate)));
    sum_.resize(kBlockFrames * static_cast<std::size_t>(format_.channels));
    voices_.reserve(64);
}

VoiceId VoiceMixer::Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) {
    if (!clip || clip->IsSilent() || clip->Format() != format_) return kNoVoice;
    // Rendered here, on the caller's thread, never while mixing.
    const std::vector<std::int16_t>& samples = clip->Samples();
    const std::size_t frames = samples.size() / static_cast<std::size_t>(format_.channels);
    // A voice with no frames would make the modulo in Mix divide by zero.
    if (frames == 0) return kNoVoice;
    const bool music = clip->IsMusic();
    std::lock_guard lock(mutex_);
    // New music replaces the old under one lock, so no block is mixed with both.
    if (music) std::erase_if(voices_, [](const Voice& v) { return v.music; });
    Voice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    // The voice's own share of the clip keeps this raw pointer valid; moving the shared_ptr does
    // not move the samples.
    v.samples = samples.data();
    v.frames = frames;
    v.gain = gain;
    v.loop = loop || music;
    v.music = music;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

int VoiceMixer::IndexOf(VoiceId voice) const {
    if (voice == kNoVoice) return -1;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == voice) return static_cast<int>(i);
    return -1;
}

void VoiceMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (int i = IndexOf(voice); i >= 0) voices_.erase(voices_.begin() + i);
}

void VoiceMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool VoiceMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return IndexOf(voice) >= 0;
}

void VoiceMixer::SetGain(VoiceId voice, VoiceGain gain) {
    std::lock_guard lock(mutex_);
    if (int i = IndexOf(voice); i >= 0) voices_[static_cast<std::size_t>(i)].gain = gain;
}

float VoiceMixer::OutputVolume(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const int i = IndexOf(voice);
    return i < 0 ? 0.0f : MixedVolume(voices_[static_cast<std::size_t>(i)].gain, listener_);
}

int VoiceMixer::PlayingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void VoiceMixer::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    listener_ = std::clamp(volume, 0.0f, 1.0f);
}

float VoiceMixer::ListenerVolume() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

float VoiceMixer::LimiterGain() const {
    std::lock_guard lock(mutex_);
    return limiterGain_;
}

// Adds frames of the voice from its position into the block, wrapping a looping voice.
void VoiceMixer::MixVoice(const Voice& v, float level, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    std::size_t pos = v.position;
    float* dst = sum_.data();
    for (std::size_t f = 0; f < frames; ++f) {
        // Wrapping is checked before each read: from position 900 of 1000, a 512-frame block takes
        // 900 to 999, then 0 to 411. Mix stores the new position, 412, itself.
        if (pos >= v.frames) {
            if (!v.loop) break;
            pos = 0;
        }
        const std::int16_t* src = v.samples + pos * channels;
        for (std::size_t c = 0; c < channels; ++c) *dst++ += static_cast<float>(src[c]) * level;
        ++pos;
    }
}

// Scales the block so no frame passes the ceiling, and writes it out as 16-bit samples.
void VoiceMixer::Limit(std::int16_t* out, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    const float ceiling = settings_.ceiling * kFullScale;
    const float* src = sum_.data();
    for (std::size_t f = 0; f < frames; ++f, src += channels, out += channels) {
        float gain = 1.0f;
        if (settings_.limiter) {
            float peak = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(src[c]));
            // With a ceiling of 0.5 and a peak of 32767, the frame may pass at a gain of 0.5 at
            // most.
            const float allowed = peak > ceiling ? ceiling / peak : 1.0f;
            // Recovery comes before the cap, so a loud frame is turned down at once and the gain
            // creeps back afterwards. One gain serves all channels, which keeps their balance.
            limiterGain_ += (1.0f - limiterGain_) * releasePerFrame_;
            limiterGain_ = std::min(limiterGain_, allowed);
            gain = limiterGain_;
        }
        // With the limiter off, this clamp is what keeps the sum within 16 bits.
        for (std::size_t c = 0; c < channels; ++c)
            out[c] =
                static_cast<std::int16_t>(std::lround(std::clamp(src[c] * gain, -kFullScale, kFullScale)));
    }
}

void VoiceMixer::Mix(std::int16_t* out, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlockFrames);
        std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(n * channels), 0.0f);
        for (Voice& v : voices_) {
            const float level = MixedVolume(v.gain, listener_) * settings_.masterGain;
            if (level > 0.0f) MixVoice(v, level, n);
            // Silent voices move on too, so an unmuted one resumes where it would have been.
            v.position += n;
            // The modulo covers several passes in one block: 512 frames of a 100-frame loop end at
            // 12.
            if (v.loop) v.position %= v.frames;
        }
        // Ended voices go; looping ones never end.
        std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.frames; });
        // Runs even with no voices left, which writes silence and lets the limiter recover.
        Limit(out, n);
        out += n * channels;
        frames -= n;
    }
}

}  // namespace brisal
