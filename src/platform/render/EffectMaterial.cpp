/*
 * Builds the unlit material and the draw item that effects are rendered with. Bad names are logged
 * under the owner's name and replaced by a fallback, so the caller gets a material in either case.
 */
#include "platform/render/EffectMaterial.h"

#include "platform/engine/Log.h"
#include "platform/render/ProceduralTexture.h"

namespace brisal {

std::shared_ptr<Material> MakeEffectMaterial(const std::string& owner, const std::string& texture,
                                             const std::string& blend) {
    auto material = std::make_shared<Material>();
    material->SetName(owner);
    material->SetUnlit(true);
    if (blend == "transparent") {
        material->SetBlend(BlendMode::Transparent);
    } else if (blend == "opaque") {
        // The last branch takes both "additive" and unknown names, and only the unknown ones are
        // logged.
        material->SetBlend(BlendMode::Opaque);
    } else {
        if (blend != "additive")
            Log::Error(
                "{}: unknown blend \"{}\" (expected additive, transparent or opaque); drawing additive",
                owner, blend);
        material->SetBlend(BlendMode::Additive);
    }
    // An empty name means untextured and is not an error; an unknown one is logged and leaves the
    // texture unset.
    if (!texture.empty()) {
        if (procedural::IsKnown(texture))
            material->SetTextureName(texture);
        else
            Log::Error("{}: unknown texture \"{}\"; drawing untextured", owner, texture);
    }
    return material;
}

DrawItem EffectDrawItem(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                        int layer) {
    DrawItem item;
    // The item shares ownership of mesh and material.
    item.mesh = std::move(mesh);
    item.material = std::move(material);
    item.castShadows = false;
    item.receiveShadows = false;
    item.layer = layer;
    return item;
}

}  // namespace brisal
