/*
 * Loads the collision layers from a JSON resource: the layer names, then which of them meet. Names
 * come first because the "meets" lists are resolved to indices in that list. A fault in the names
 * rejects the whole resource, while a bad "meets" entry is reported and skipped and the rest still
 * applies. The result reaches the engine in two steps, names to Layers and then the matrix to the
 * physics world.
 */
#include "platform/physics/CollisionLayers.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsWorld.h"

namespace brisal {
namespace {

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<std::vector<std::string>> ReadNames(const nlohmann::json& j, ReadContext& ctx) {
    auto scope = ctx.Enter("layers");
    if (!j.is_array()) {
        ctx.Expected("an array of layer names", j);
        return std::nullopt;
    }
    // Refusing an empty list here also guarantees that names[0] exists for the "Default" check
    // below.
    if (j.empty() || j.size() > static_cast<size_t>(Layers::kMaxLayers)) {
        ctx.Error("expected 1 to 32 layer names, got " + std::to_string(j.size()));
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
        auto at = ctx.Enter(i);
        if (!j[i].is_string() || j[i].get_ref<const std::string&>().empty()) {
            ctx.Expected("a layer name", j[i]);
            return std::nullopt;
        }
        const std::string& name = j[i].get_ref<const std::string&>();
        // IndexOf returns the first match, so a second layer of the same name could never be
        // reached from "meets".
        if (IndexOf(names, name) >= 0) {
            ctx.Error("layer \"" + name + "\" is declared twice");
            return std::nullopt;
        }
        names.push_back(name);
    }
    if (names[0] != "Default") {
        auto at = ctx.Enter(size_t{0});
        ctx.Error("layer 0 must be \"Default\"");
        return std::nullopt;
    }
    return names;
}

void ReadMeets(const nlohmann::json& j, const std::vector<std::string>& names, LayerMatrix& matrix,
               ReadContext& ctx) {
    auto scope = ctx.Enter("meets");
    if (!j.is_object()) return ctx.Expected("an object of layer lists", j);
    for (const auto& [layer, others] : j.items()) {
        auto row = ctx.Enter(layer);
        const int a = IndexOf(names, layer);
        if (a < 0) {
            ctx.Error("unknown layer \"" + layer + "\"; its list is skipped");
            continue;
        }
        if (!others.is_array()) {
            ctx.Expected("an array of layer names", others);
            continue;
        }
        for (size_t i = 0; i < others.size(); ++i) {
            auto at = ctx.Enter(i);
            // A value that is not a string also becomes -1, so wrong types and undeclared names
            // share one report.
            const int b = others[i].is_string() ? IndexOf(names, others[i].get<std::string>()) : -1;
            if (b < 0) {
                ctx.Expected("a declared layer name", others[i]);
                continue;
            }
            // Listing a pair under one layer is enough, since Set writes both directions: "Ship":
            // ["Rock"] also makes Rock meet Ship. Repeating it changes nothing.
            matrix.Set(a, b, true);
        }
    }
}

}  // namespace

LayerMatrix LayerMatrix::AllMeet() {
    LayerMatrix m;
    m.rows_.fill(0xffffffffu);
    return m;
}

// Row a holds one bit for each layer it meets: a row of 5 (binary 101) meets layers 0 and 2. The
// range check guards both the array index and the shift, so an index such as -1 meets nothing.
bool LayerMatrix::Meets(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (rows_[static_cast<size_t>(a)] >> b) & 1u;
}

// Writes bit b of row a and bit a of row b, so Meets gives the same answer in either order. Set(1,
// 3, true) adds 8 to row 1 and 2 to row 3 if those bits were clear. Indices out of range are
// ignored.
void LayerMatrix::Set(int a, int b, bool meet) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (meet) {
        rows_[static_cast<size_t>(a)] |= 1u << b;
        rows_[static_cast<size_t>(b)] |= 1u << a;
    } else {
        rows_[static_cast<size_t>(a)] &= ~(1u << b);
        rows_[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

std::optional<CollisionLayers> ReadCollisionLayers(const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Expected("an object with \"layers\" and \"meets\"", j);
        return std::nullopt;
    }
    if (!j.contains("layers")) {
        ctx.Error("no \"layers\" list");
        return std::nullopt;
    }
    auto names = ReadNames(j["layers"], ctx);
    if (!names) return std::nullopt;
    CollisionLayers out;
    out.names = std::move(*names);
    // Without "meets" the matrix stays as LayerMatrix constructs it, and reading still succeeds.
    if (j.contains("meets")) ReadMeets(j["meets"], out.names, out.matrix, ctx);
    return out;
}

bool ApplyCollisionLayers(Engine& engine, std::string_view resourcePath) {
    const std::shared_ptr<const nlohmann::json> j = engine.resources().LoadJson(resourcePath);
    if (!j) {
        Log::Error("Collision layers: {} could not be read; every layer but \"Default\" is unknown",
                   resourcePath);
        return false;
    }
    ReadContext ctx(std::string(resourcePath) + ".json");
    std::optional<CollisionLayers> layers = ReadCollisionLayers(*j, ctx);
    // The names must be accepted before the matrix is installed, because its rows are numbered by
    // them; on failure the physics world's matrix is left alone.
    if (!layers || !Layers::Declare(layers->names)) return false;
    InstallPhysics(engine).SetLayerMatrix(layers->matrix);
    return true;
}

}  // namespace brisal
