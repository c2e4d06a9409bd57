#pragma once
// Named layers (up to 32) used by physics filtering, ray-cast masks and cameras.

#include <string>
#include <string_view>

namespace brisal {

class Layers {
public:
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
