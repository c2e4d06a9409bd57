#pragma once
// The numbered graphics quality presets, 0 (cheapest) to 5, each clearly cheaper than the next. A
// preset sets the shadow map size (none at the two lowest), the render scale (the 3D scene is
// drawn at this fraction of the window and stretched; the interface is always drawn at full
// size), the strength of the ambient-occlusion and shadow effects and the most occlusion samples. The game
// steps between them by index and reads their names; the device picks the starting one.

#include <string>
#include <string_view>
#include <vector>

namespace brisal {

struct QualityPreset {
    int index = 0;
    std::string name;
    int shadowMapSize = 0;       // texels per side; 0 = no shadows
    float renderScale = 1.f;     // 3D resolution relative to the window
    float effectStrength = 1.f;  // ambient occlusion and shadow darkness, 0..1
    // 1 = one comparison, which the shadow sampler's linear filtering already softens over 2 x 2
    // texels; 4 = four of them half a texel apart, softer again (for GPUs with fill rate to spare).
    int shadowFilterTaps = 1;
    // The most ambient-occlusion samples a camera takes (an AoSampleCount index, 0 = 4 samples to
    // 3 = 32); -1 switches the effect off. A camera asking for fewer keeps its own count.
    int occlusionSampleCap = 3;
};

class QualityPresets {
public:
    static int Count();
    // Preset at index; an index outside 0..Count()-1 logs a warning and is clamped.
    static const QualityPreset& Get(int index);
    static const std::vector<std::string>& Names();
    // Preset for a GPU described by its GL renderer string: software rasterisers and small phone
    // GPUs get a middle preset, others a high one.
    static int DefaultForRenderer(std::string_view rendererString);
};

}  // namespace brisal
