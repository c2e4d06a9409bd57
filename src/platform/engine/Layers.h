#pragma once
// Named layers (up to 32) used by physics filtering, ray-cast masks and cameras. The engine knows
// only layer 0, "Default"; the game declares its own names once at start, before any content that
// names a layer is read. The names last as long as the engine.

#include <string>
#include <string_view>
#include <vector>

namespace brisal {

class Layers {
public:
    static constexpr int kMaxLayers = 32;

    // Replaces the layer names (index = layer number). Refused, with a log line and the names kept,
    // unless the list is 1 to 32 distinct non-empty names starting with "Default".
    static bool Declare(const std::vector<std::string>& names);
    static int Count();
    // Back to "Default" alone; the engine does this when it is torn down.
    static void Reset();

    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // A mask with the named layers set; unknown names are logged and skipped.
    template <typename... Names>
    static unsigned Mask(Names... names) {
        unsigned m = 0;
        ((m |= MaskOf(names)), ...);
        return m;
    }
    static unsigned MaskOf(std::string_view name);
    static constexpr unsigned kAll = 0xffffffffu;
};

}  // namespace brisal
