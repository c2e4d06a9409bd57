/*
 * Builds one RenderFrame from the live scene when OnRender runs and passes it to the renderer.
 * Cameras, draw items and then light, ambient and fog are written into the same frame_, and
 * contributors run last, so they can add to or change what was collected. Mesh renderers come from
 * a list they are added to, while cameras, particle systems, line renderers and the light are
 * looked up by type. InstallRender and Render find or create the system, and RegisterRenderTypes
 * ties field names to component members.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace brisal {

// A null renderer is replaced by a NullRenderer, so the other methods use renderer_ without
// checking it.
RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, int width, int height)
    : renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()),
      width_(width),
      height_(height) {}

RenderSystem::~RenderSystem() = default;

// Each side is at least 1 pixel: a window reported as 0 x 0 is kept as 1 x 1.
void RenderSystem::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// The counter only goes up, so an id is not handed out again after its contributor is removed.
int RenderSystem::AddContributor(Contributor c) {
    contributors_.emplace_back(++nextContributor_, std::move(c));
    return nextContributor_;
}

void RenderSystem::RemoveContributor(int id) {
    std::erase_if(contributors_, [id](const auto& p) { return p.first == id; });
}

// Adding the same renderer twice has no effect; a second entry would draw it twice. The raw
// pointer is dereferenced whenever items are collected, so it must be removed before the renderer
// is destroyed.
void RenderSystem::AddRenderer(MeshRenderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(r);
}

void RenderSystem::RemoveRenderer(MeshRenderer* r) {
    std::erase(renderers_, r);
}

// The name alone identifies a texture. The size counts only on the first request; a later one with
// another size gets the existing texture.
TextureId RenderSystem::RenderTexture(const std::string& name, int width, int height) {
    for (const auto& [n, id] : renderTextures_)
        if (n == name) return id;
    const TextureId id = renderer_->CreateRenderTexture(width, height);
    renderTextures_.emplace_back(name, id);
    return id;
}

void RenderSystem::CollectCameras(const Atmosphere* air) {
    const Camera* mainCamera = Camera::main();
    // Works in a member list so that its storage is reused from frame to frame.
    std::vector<Camera*>& cams = cameras_;
    cams.clear();
    Engine::Get().ForEachObjectOfType<Camera>([&](Camera& c) {
        if (c.IsActiveAndEnabled()) cams.push_back(&c);
    });
    // In depth order, cameras of equal depth as they were found (an insertion sort: a handful of
    // cameras, and no buffer to allocate as a stable sort's).
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
    for (Camera* c : cams) {
        CameraPass pass;
        pass.view = c->View();
        // The atmosphere's sky colour replaces the background only for the main camera, and only
        // when its alpha is above 0; alpha 0 therefore means "not set".
        pass.clearColor = air && air->skyColor.w > 0 && c == mainCamera ? air->skyColor : c->backgroundColor;
        // Without a colour clear, the camera draws over the picture left by the cameras before it,
        // with fresh depth.
        pass.clear = c->clearColor ? ClearMode::Color : ClearMode::DepthOnly;
        pass.ambientOcclusion = c->AmbientOcclusion();
        pass.cullingMask = c->cullingMask;
        // A camera with a target texture gets its view rebuilt, because the viewport is in pixels
        // of the target: here a fixed 512 x 512 square, whatever the window's size. Cameras naming
        // the same texture share it.
        if (!c->targetTexture.empty()) {
            pass.target = RenderTexture(c->targetTexture);
            pass.view = CameraView::Perspective(c->transform().localToWorld(), c->fieldOfView,
                                                {0, 0, 512, 512}, c->nearClipPlane, c->farClipPlane);
        }
        frame_.cameras.push_back(pass);
    }
}

void RenderSystem::CollectItems() {
    for (MeshRenderer* r : renderers_) {
        if (!r->IsActiveAndEnabled()) continue;
        DrawItem item;
        item.mesh = r->meshData();
        item.world = r->transform().localToWorld();
        item.material = r->sharedMaterial();
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        item.layer = r->object().layer();
        frame_.items.push_back(std::move(item));
    }
    // Effects face the main camera.
    const Camera* cam = Camera::main();
    // Without a main camera, effects face the world origin. Other cameras in the frame see the
    // same quads, still turned towards this point.
    const Vec3 eye = cam ? cam->transform().position() : Vec3(0);
    Engine::Get().ForEachObjectOfType<ParticleSystem>([&](ParticleSystem& p) {
        if (p.IsActiveAndEnabled()) p.AppendDrawItems(frame_.items, eye);
    });
    Engine::Get().ForEachObjectOfType<LineRenderer>([&](LineRenderer& l) {
        if (l.IsActiveAndEnabled()) l.AppendDrawItems(frame_.items, eye);
    });
}

void RenderSystem::ApplySceneSettings(const Atmosphere* air) {
    frame_.light = DirectionalLight();
    // Considers only the one light the search returns. If there is none, or it is disabled, the
    // default DirectionalLight stays in the frame.
    if (Light* l = Engine::Get().FindObjectOfType<Light>(); l && l->IsActiveAndEnabled()) {
        frame_.light.direction = l->transform().forward();
        frame_.light.color = l->color;
        frame_.light.intensity = l->intensity;
        frame_.light.shadows = l->shadows;
        frame_.light.shadowDistance = l->shadowDistance;
    }
    // The scene's look goes in first so that an Atmosphere can override it below.
    const SceneLook& look = LookOfActiveScene();
    frame_.ambient = look.ambient;
    frame_.fog = look.fog;
    if (air) {
        if (air->ambient.w > 0) frame_.ambient = air->ambient;
        // Unlike the ambient colour, fog is replaced as a whole: an Atmosphere with fog off also
        // switches off the fog set by the scene.
        frame_.fog = Fog{air->fog, air->fogColor, air->fogStart, air->fogEnd};
    }
}

// Read when the active scene changes, not every frame, so a fault in the file is logged once.
const RenderSystem::SceneLook& RenderSystem::LookOfActiveScene() {
    Scene* scene = Engine::Get().scenes().GetActiveScene();
    // Compares the name as well as the pointer, since a new scene may be allocated at the address
    // of an old one. Having no scene is remembered too.
    if (scene == lookScene_ && (!scene || scene->name() == lookSceneName_)) return look_;
    lookScene_ = scene;
    lookSceneName_ = scene ? scene->name() : std::string();
    // Starts again from the defaults, so a setting missing in this scene is not inherited from the
    // previous one.
    look_ = SceneLook();
    if (!scene) return look_;
    const auto& s = scene->settings();
    ReadContext ctx("Scenes/" + scene->name() + ".json");
    auto scope = ctx.Enter("settings");
    // The key is checked first because operator[] on a const json object must not be given a
    // missing key.
    if (s.contains("ambient")) JsonCodec<Color>::Read(s["ambient"], look_.ambient, ctx);
    if (s.contains("fog") && s["fog"].is_object()) {
        const auto& f = s["fog"];
        auto fogScope = ctx.Enter("fog");
        // Every member through the checked readers: a wrong type is logged and keeps the default.
        auto read = [&](const char* key, auto& field) {
            if (!f.contains(key)) return;
            auto keyScope = ctx.Enter(key);
            // The field arrives as a reference, and decay strips that to select the codec: float&
            // becomes float.
            JsonCodec<std::decay_t<decltype(field)>>::Read(f[key], field, ctx);
        };
        // Writing a fog object is enough to turn fog on, so {"start": 10} gives fog from 10 with
        // the other values at their defaults. This has to come before the reads, so that
        // "enabled": false can still turn it off.
        look_.fog.enabled = true;
        read("enabled", look_.fog.enabled);
        read("color", look_.fog.color);
        read("start", look_.fog.start);
        read("end", look_.fog.end);
    }
    return look_;
}

void RenderSystem::OnRender() {
    // With a null renderer the collecting work is skipped and contributors do not run, yet Render
    // is still called, with the frame as it was last left. Setting buildFramesWhenNull has frames
    // built anyway.
    if (renderer_->IsNull() && !buildFramesWhenNull) {
        renderer_->Render(frame_);
        return;
    }
    // Must come before the size is set, because Reset zeroes width and height along with emptying
    // the lists.
    frame_.Reset();
    frame_.width = width_;
    frame_.height = height_;
    const Atmosphere* air = Atmosphere::Current();
    CollectCameras(air);
    CollectItems();
    ApplySceneSettings(air);
    // Contributors must not add or remove contributors from inside this call, as the list is being
    // walked.
    for (auto& [id, c] : contributors_) c(frame_);
    renderer_->Render(frame_);
}

// The first installation wins: if a system exists, it is returned unchanged, and the renderer and
// size passed in are dropped.
RenderSystem& InstallRender(Engine& engine, std::unique_ptr<Renderer> renderer, int width, int height) {
    if (RenderSystem* existing = engine.GetSystem<RenderSystem>()) return *existing;
    return *engine.AddSystem(std::make_unique<RenderSystem>(std::move(renderer), width, height));
}

// Creates a system with a null renderer on first use. A real renderer therefore has to be
// installed before anything calls this, or InstallRender will just return the null one.
RenderSystem& Render() {
    if (RenderSystem* rs = Engine::Get().GetSystem<RenderSystem>()) return *rs;
    return InstallRender(Engine::Get(), nullptr);
}

// The strings are the names the registry knows these types and fields by, separate from the C++
// members, so a member can be renamed while its string stays the same.
void RegisterRenderTypes() {
    auto& r = TypeRegistry::Get();
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewportRect", &Camera::viewportRect)
        .Field("ambientOcclusion", &Camera::ambientOcclusion)
        .Field("ambientOcclusionSamples", &Camera::ambientOcclusionSamples)
        .Field("targetTexture", &Camera::targetTexture);
    r.Record<MaterialAsset>("Material")
        .Field("color", &MaterialAsset::color)
        .Field("rimColor", &MaterialAsset::rimColor)
        .Field("rimFresnel", &MaterialAsset::rimFresnel)
        .Field("emission", &MaterialAsset::emission)
        .Field("texture", &MaterialAsset::texture)
        .Field("tiling", &MaterialAsset::tiling)
        .Field("offset", &MaterialAsset::offset)
        .Field("blend", &MaterialAsset::blend)
        .Field("unlit", &MaterialAsset::unlit);
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
    r.Component<Atmosphere>("Atmosphere")
        .Field("ambient", &Atmosphere::ambient)
        .Field("skyColor", &Atmosphere::skyColor)
        .Field("fog", &Atmosphere::fog)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd);
    r.Component<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace brisal
