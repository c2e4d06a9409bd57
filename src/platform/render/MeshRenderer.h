#pragma once
// Draws a mesh on its object: a primitive ("Box", "Sphere", "Cylinder", "Cone", "Capsule",
// "Wedge", "Plane") in a colour, with a material that is shared (from an asset) until the game
// asks for its own copy. The enabled flag switches drawing; the shadow flags what it casts and takes.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace brisal {

// A material as content: assets/Materials/<Name>.json.
struct MaterialAsset {
    Color color{1, 1, 1, 1};
    Color rimColor{1, 1, 1, 0};
    float rimFresnel = 0;
    Color emission{0, 0, 0, 1};
    std::string texture;  // a procedural texture name ("checker", "stripes", "noise")
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
    std::string blend = "opaque";  // "opaque", "transparent", "additive"
    bool unlit = false;
    std::shared_ptr<Material> Build(const std::string& name) const;
};

class MeshRenderer : public Component {
public:
    std::string mesh = "Box";
    Color color{1, 1, 1, 1};  // vertex colour of the primitive
    std::string material;     // resource path of a MaterialAsset; empty: plain white
    bool castShadows = true;
    bool receiveShadows = true;

    // The shared material; changing it changes every renderer that shares it.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    // This renderer's own copy, made on first use.
    Material& ownMaterial();
    bool HasOwnMaterial() const { return ownsMaterial_; }
    const std::shared_ptr<const Mesh>& meshData() const;
    // World-space box around what this renderer draws.
    Aabb bounds() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Resolve() const;
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable std::shared_ptr<Material> material_;
    mutable bool resolved_ = false;
    bool ownsMaterial_ = false;
};

}  // namespace brisal
