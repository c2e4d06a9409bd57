/*
 * Keeps one program-wide list of names in which a name's index is its layer number, and turns
 * names into numbers or mask bits by linear search. Numbers and masks worked out earlier are not
 * updated when Declare or Reset replaces the list.
 */
#include "platform/engine/Layers.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace brisal {
namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

bool Layers::Declare(const std::vector<std::string>& names) {
    auto refuse = [](std::string_view why) {
        Log::Error("Layers: {}; the layer names are kept as they were", why);
        return false;
    };
    // Must come first: names[0] below needs an entry, and the cap keeps each index within MaskOf's
    // 32-bit shift.
    if (names.empty() || names.size() > static_cast<size_t>(kMaxLayers))
        return refuse("a game declares 1 to 32 layers, got " + std::to_string(names.size()));
    if (names[0] != "Default") return refuse("layer 0 must be \"Default\", got \"" + names[0] + "\"");
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) return refuse("layer " + std::to_string(i) + " has no name");
        // Searches only the entries before i: for "Default", "A", "A", i = 2 finds index 1 and
        // refuses.
        if (std::find(names.begin(), names.begin() + static_cast<long>(i), names[i]) !=
            names.begin() + static_cast<long>(i))
            return refuse("layer \"" + names[i] + "\" is declared twice");
    }
    Names() = names;
    return true;
}

void Layers::Reset() {
    Names() = {"Default"};
}

int Layers::Count() {
    return static_cast<int>(Names().size());
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    const auto& names = Names();
    // Declared names are never empty, so an empty result means no such layer.
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[static_cast<size_t>(layer)]
                                                                : std::string();
}

unsigned Layers::MaskOf(std::string_view name) {
    const int l = NameToLayer(name);
    if (l < 0) {
        Log::Error("Layers: unknown layer \"{}\"", name);
        return 0;
    }
    // Unsigned, so layer 31 gives 0x80000000.
    return 1u << l;
}

}  // namespace brisal
