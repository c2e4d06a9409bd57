#include "platform/audio/AudioClip.h"

namespace brisal {

AudioClip::AudioClip(std::string name, AudioFormat format, std::vector<std::int16_t> samples, bool music)
    : name_(std::move(name)), format_(format), samples_(std::move(samples)), music_(music) {}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, AudioFormat format) {
    return std::make_shared<const AudioClip>(std::move(name), format, std::vector<std::int16_t>{}, false);
}

std::size_t AudioClip::FrameCount() const {
    return format_.channels > 0 ? samples_.size() / static_cast<std::size_t>(format_.channels) : 0;
}

double AudioClip::Duration() const {
    return format_.sampleRate > 0 ? static_cast<double>(FrameCount()) / format_.sampleRate : 0.0;
}

}  // namespace brisal
