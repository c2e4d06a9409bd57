#pragma once
// A camera's screen-space ambient occlusion: on or off, and how many samples each pixel takes
// from the hemisphere around its normal. The game lowers the sample count when the frame rate
// drops and switches the effect off at its lowest levels.

namespace brisal {

enum class AoSampleCount { Lowest, Low, Medium, High };

constexpr int AoSamples(AoSampleCount count) {
    switch (count) {
        case AoSampleCount::Lowest:
            return 4;
        case AoSampleCount::Low:
            return 8;
        case AoSampleCount::Medium:
            return 16;
        case AoSampleCount::High:
            return 32;
    }
    return 4;
}

struct AmbientOcclusionSettings {
    bool enabled = true;
    AoSampleCount sampleCount = AoSampleCount::Medium;
    float radius = 0.6f;    // world units around each pixel that can occlude it
    float intensity = 1.f;  // scaled again by the quality preset's effect strength
};

}  // namespace brisal
