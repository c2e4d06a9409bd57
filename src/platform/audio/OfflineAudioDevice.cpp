/*
 * Turns elapsed time into whole frames, mixes them into block_ and measures the result.
 */
#include "platform/audio/OfflineAudioDevice.h"

#include <algorithm>
#include <cstdlib>

namespace brisal {

OfflineAudioDevice::OfflineAudioDevice(AudioFormat format, MixerSettings settings)
    : MixerAudioDevice(format, settings) {}

void OfflineAudioDevice::Update(double dt) {
    // Written as a negation so that a NaN dt is turned away too.
    if (!(dt > 0.0)) return;
    // The fraction carries over: at 44100 Hz, 0.0001 s owes 4.41 frames, so 4 are mixed and 0.41
    // waits.
    owed_ += dt * Format().sampleRate;
    const auto frames = static_cast<std::size_t>(owed_);
    if (frames == 0) return;
    owed_ -= static_cast<double>(frames);
    const std::size_t channels = static_cast<std::size_t>(Format().channels);
    block_.resize(frames * channels);
    mixer_.Mix(block_.data(), frames);
    for (std::int16_t s : block_) {
        const int magnitude = std::abs(static_cast<int>(s));
        peak_ = std::max(peak_, magnitude);
        if (magnitude >= 32767) ++fullScale_;
    }
    if (keepSamples_) kept_.insert(kept_.end(), block_.begin(), block_.end());
    frames_ += static_cast<long long>(frames);
}

double OfflineAudioDevice::SecondsRendered() const {
    return static_cast<double>(frames_) / Format().sampleRate;
}

}  // namespace brisal
