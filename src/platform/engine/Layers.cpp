#include "platform/engine/Layers.h"

#include <array>

#include "platform/engine/Log.h"

namespace brisal {
namespace {
// The game's layers. Index is the layer number.
constexpr std::array<std::string_view, 14> kNames = {
    "Default", "UI", "IgnoreRaycast", "Player", "Enemy", "Switch", "Pickup",
    "Bullet", "EnemyBullet", "Environment", "Trigger", "Hangar", "Effects", "PlayerOuter"};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < static_cast<int>(kNames.size()) ? std::string(kNames[layer]) : std::string();
}

unsigned Layers::MaskOf(std::string_view name) {
    const int l = NameToLayer(name);
    if (l < 0) {
        Log::Error("Layers: unknown layer \"{}\"", name);
        return 0;
    }
    return 1u << l;
}

}  // namespace brisal
