/*
 * Turns the content fields of a renderer into a mesh and a material the first time either is
 * needed, and registers the component with the render system while it is enabled. Primitives are
 * cached by shape and colour, and asset materials by path, so equal renderers share both. The
 * accessors call Resolve() first, so they work before OnCreate as well.
 */
#include "platform/render/MeshRenderer.h"

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"

namespace brisal {
namespace {

// Primitive meshes are shared by shape and colour, so a corridor of boxes uploads few buffers.
std::shared_ptr<const Mesh> SharedPrimitive(const std::string& name, const Color& color) {
    static std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<const Mesh>> cache;
    static bool resetRegistered = false;
    if (!resetRegistered && Engine::Current()) {
        // The cache is static and would outlive the engine. Clearing the flag too lets the next
        // engine register its own teardown.
        Engine::Get().AtTeardown([] {
            cache.clear();
            resetRegistered = false;
        });
        resetRegistered = true;
    }
    auto key = std::make_tuple(name, color.x, color.y, color.z, color.w);
    auto& slot = cache[key];
    if (!slot) slot = primitives::MakeShared(name, color);
    return slot;
}

}  // namespace

std::shared_ptr<Material> MaterialAsset::Build(const std::string& name) const {
    auto m = std::make_shared<Material>(color);
    m->SetName(name);
    m->SetColor("_RimColor", rimColor);
    m->SetFloat("_RimFresnel", rimFresnel);
    m->SetEmission(emission);
    m->SetTextureName(texture);
    m->SetTextureScale("_MainTex", tiling);
    m->SetTextureOffset("_MainTex", offset);
    // An unknown blend name is logged and the material stays opaque, its default.
    if (blend == "transparent")
        m->SetBlend(BlendMode::Transparent);
    else if (blend == "additive")
        m->SetBlend(BlendMode::Additive);
    else if (blend != "opaque")
        Log::Error("{}: blend \"{}\" is not opaque, transparent or additive", name, blend);
    m->SetUnlit(unlit);
    return m;
}

void MeshRenderer::OnCreate() {
    Resolve();
}
void MeshRenderer::OnEnable() {
    Render().AddRenderer(this);
}
void MeshRenderer::OnDisable() {
    // Removal is skipped when the engine has no render system to ask.
    if (RenderSystem* rs = Engine::Get().GetSystem<RenderSystem>()) rs->RemoveRenderer(this);
}

// Reads mesh, color and material once; later edits to those fields are not picked up. A material
// set through SetSharedMaterial before this runs is kept.
void MeshRenderer::Resolve() const {
    if (resolved_) return;
    resolved_ = true;
    mesh_ = SharedPrimitive(mesh, color);
    if (!material_) {
        if (material.empty()) {
            static std::shared_ptr<Material> plain = std::make_shared<Material>();
            material_ = plain;
        } else {
            // One shared material per asset path.
            static std::map<std::string, std::weak_ptr<Material>> shared;
            // The weak pointer lets a material die with its last user; the next request builds it
            // again. A path that fails to load shares one default material in the same way.
            auto& weak = shared[material];
            material_ = weak.lock();
            if (!material_) {
                auto asset = Engine::Get().resources().LoadAsset<MaterialAsset>(material);
                material_ = asset ? asset->Build(material) : std::make_shared<Material>();
                weak = material_;
            }
        }
    }
}

const std::shared_ptr<const Mesh>& MeshRenderer::meshData() const {
    Resolve();
    return mesh_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    Resolve();
    return material_;
}

Material& MeshRenderer::ownMaterial() {
    Resolve();
    // Cloning once keeps changes made through earlier calls.
    if (!ownsMaterial_) {
        material_ = material_->Clone();
        ownsMaterial_ = true;
    }
    return *material_;
}

Aabb MeshRenderer::bounds() const {
    Resolve();
    return mesh_->Bounds().Transformed(transform().localToWorld());
}

}  // namespace brisal
