#include "platform/render/QualityPresets.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

const std::vector<QualityPreset>& Table() {
    static const std::vector<QualityPreset> presets = {
        // index, name, shadow map, render scale, effect strength, shadow taps, occlusion cap.
        // Measured in play on a software rasteriser, each costs about 1.5 times the one below;
        // ambient occlusion is the dearest step (its passes cost much the same at 4 samples as
        // at 8), so it starts at Medium, where a render scale of 0.75 pays for it.
        {0, "Lowest", 0, 0.4f, 0.0f, 1, -1},  {1, "Low", 0, 0.6f, 0.5f, 1, -1},
        {2, "Poor", 512, 0.75f, 0.6f, 1, -1}, {3, "Medium", 1024, 0.75f, 0.8f, 1, 1},
        {4, "High", 2048, 0.85f, 1.f, 4, 2},  {5, "Highest", 4096, 1.f, 1.f, 4, 3},
    };
    return presets;
}

bool Contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace

int QualityPresets::Count() {
    return int(Table().size());
}

const QualityPreset& QualityPresets::Get(int index) {
    if (index < 0 || index >= Count()) {
        const int clamped = std::clamp(index, 0, Count() - 1);
        Log::Warning("Quality preset {} does not exist; using {} ({})", index, clamped,
                     Table()[clamped].name);
        index = clamped;
    }
    return Table()[index];
}

const std::vector<std::string>& QualityPresets::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const QualityPreset& p : Table()) out.push_back(p.name);
        return out;
    }();
    return names;
}

int QualityPresets::DefaultForRenderer(std::string_view rendererString) {
    std::string lower(rendererString);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static const std::array<std::string_view, 4> software = {"llvmpipe", "softpipe", "swiftshader", "swrast"};
    for (std::string_view s : software)
        if (Contains(lower, s)) return 3;
    static const std::array<std::string_view, 4> smallGpus = {"mali-4", "mali-t", "adreno (tm) 3", "powervr"};
    for (std::string_view s : smallGpus)
        if (Contains(lower, s)) return 2;
    return lower.empty() ? 3 : 4;
}

}  // namespace brisal
