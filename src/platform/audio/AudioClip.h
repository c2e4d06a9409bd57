#pragma once
// A sound ready to play: PCM rendered from its JSON description, shared by every source that plays
// it. A clip made from a description renders on the first call to Samples() (the first time a
// real device plays it), so loading a screen full of sources costs no synthesis and a silent
// device never pays for it; its length is known at once. A clip that failed to load is silent (no
// frames) and plays as nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/ClipDefinition.h"

namespace brisal {

class AudioClip {
public:
    AudioClip(std::string name, AudioFormat format, std::vector<std::int16_t> samples, bool music);
    // Rendered on first use.
    AudioClip(std::string name, AudioFormat format, ClipDefinition definition);

    static std::shared_ptr<const AudioClip> Silent(std::string name, AudioFormat format);

    const std::string& Name() const { return name_; }
    const AudioFormat& Format() const { return format_; }
    // Interleaved by channel: FrameCount() * Format().channels values. Renders a described clip
    // the first time it is asked for (safe from any thread).
    const std::vector<std::int16_t>& Samples() const;
    std::size_t FrameCount() const { return frames_; }
    double Duration() const;
    // Music plays on the device's reserved music channel and always loops.
    bool IsMusic() const { return music_; }
    bool IsSilent() const { return frames_ == 0; }
    // Whether the samples exist yet (a described clip before its first Samples() has none).
    bool IsRendered() const;

private:
    std::string name_;
    AudioFormat format_;
    std::size_t frames_ = 0;
    bool music_;
    mutable std::once_flag renderOnce_;
    mutable std::atomic<bool> rendered_{false};
    mutable std::optional<ClipDefinition> definition_;  // until rendered
    mutable std::vector<std::int16_t> samples_;
};

}  // namespace brisal
