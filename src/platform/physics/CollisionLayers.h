#pragma once
// The layer collision matrix: which layers' colliders can meet in the physics world (touch, push,
// raise trigger and contact events). Ray casts and overlap queries are not filtered by it; they
// take a layer mask of their own. The game declares its layer names and its matrix as data:
//
//   {"layers": ["Default", "Player", "Pickup", ...],
//    "meets": {"Player": ["Default", "Pickup"], "Pickup": ["Player"]}}
//
// A pair of layers meets when either one lists the other; a layer nobody lists meets nothing.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisal {

class Engine;
class ReadContext;

class LayerMatrix {
public:
    // Every layer meets every layer (the physics world's matrix until the game gives one).
    static LayerMatrix AllMeet();
    static LayerMatrix NoneMeet() { return {}; }

    bool Meets(int a, int b) const;
    // Sets both directions; layers outside 0..31 are ignored.
    void Set(int a, int b, bool meet);
    // The layers that layer a meets, one bit each.
    std::uint32_t Row(int a) const { return a >= 0 && a < 32 ? rows_[static_cast<size_t>(a)] : 0u; }

    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<std::uint32_t, 32> rows_{};
};

struct CollisionLayers {
    std::vector<std::string> names;
    LayerMatrix matrix;
};

// Reads the data above, logging each fault with the file and its location. Nothing (after a log
// line) when the layer list itself is unusable; a bad "meets" entry is skipped on its own.
std::optional<CollisionLayers> ReadCollisionLayers(const nlohmann::json& j, ReadContext& ctx);

// Loads the resource once, declares its layer names and hands its matrix to the engine's physics
// world. False (names and matrix left as they were) when it is missing or unusable.
bool ApplyCollisionLayers(Engine& engine, std::string_view resourcePath);

}  // namespace brisal
