#pragma once
// A sound ready to play: PCM rendered once from its JSON description, shared by every source that
// plays it. A clip that failed to load is silent (no frames) and plays as nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace brisal {

class AudioClip {
public:
    AudioClip(std::string name, AudioFormat format, std::vector<std::int16_t> samples, bool music);

    static std::shared_ptr<const AudioClip> Silent(std::string name, AudioFormat format);

    const std::string& Name() const { return name_; }
    const AudioFormat& Format() const { return format_; }
    // Interleaved by channel: FrameCount() * Format().channels values.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    std::size_t FrameCount() const;
    double Duration() const;
    // Music plays on the device's reserved music channel and always loops.
    bool IsMusic() const { return music_; }
    bool IsSilent() const { return samples_.empty(); }

private:
    std::string name_;
    AudioFormat format_;
    std::vector<std::int16_t> samples_;
    bool music_;
};

}  // namespace brisal
