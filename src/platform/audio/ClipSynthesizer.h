#pragma once
// Renders a validated clip description to PCM in the device's format. Deterministic: the same
// description always gives the same samples (noise comes from a fixed seed per layer).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/ClipDefinition.h"

namespace brisal {

class ClipSynthesizer {
public:
    // Interleaved 16-bit samples; every channel carries the same mono mix.
    static std::vector<std::int16_t> Render(const ClipDefinition& clip, AudioFormat format);

    // How many frames Render gives, worked out without rendering.
    static std::size_t FrameCount(const ClipDefinition& clip, int sampleRate);

    // The mono mix before conversion, in [-1, 1]; what Render spreads over the channels.
    static std::vector<float> RenderMono(const ClipDefinition& clip, int sampleRate);
};

}  // namespace brisal
