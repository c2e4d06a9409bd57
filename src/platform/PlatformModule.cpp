/*
 * Brings up the engine layer: registers the component types and adds each system in the order the
 * later ones need. Input comes first because the interface reads it, and the interface comes
 * before rendering. A run that cannot draw still gets every system; the render system is then
 * simply handed no renderer.
 */
#include "platform/PlatformModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/EffectsTypes.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiOverlayAdapter.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace brisal {

void RegisterPlatformTypes() {
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterEffectsTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterTweenTypes();
}

void SetScreenSize(Engine& engine, int width, int height) {
    if (auto* rs = engine.GetSystem<RenderSystem>()) rs->SetScreenSize(width, height);
    if (auto* ui = engine.GetSystem<UiSystem>()) ui->SetScreenSize(Vec2(width, height));
}

void InstallPlatformSystems(Engine& engine, const PlatformSetup& setup) {
    InputModule& input = InstallInput(engine);
    InstallAudio(engine, setup.headless ? AudioBackend::Null : AudioBackend::Auto);
    InstallPhysics(engine);
    InstallPool(engine);
    InstallTweens(engine);
    std::unique_ptr<Renderer> renderer;
    // A window without a context draws nothing, yet its size still sets the layout below.
    if (setup.window && setup.window->HasContext()) {
        GlesRendererOptions options;
        options.quality = setup.quality;
        if (!setup.cacheDir.empty()) options.programCacheDir = setup.cacheDir + "/shaders";
        auto gles = std::make_unique<GlesRenderer>(options);
        // Ownership moves only if set-up worked; otherwise renderer stays null and start-up
        // carries on.
        if (gles->Valid()) {
            renderer = std::move(gles);
        } else {
            Log::Error("Renderer: OpenGL ES could not be set up; nothing will be drawn");
        }
    }
    // With no window, layout still needs a size, so 1920 by 1080 stands in.
    const int w = setup.window ? setup.window->DrawableWidth() : 1920;
    const int h = setup.window ? setup.window->DrawableHeight() : 1080;
    // The interface builds its draw list before the render system gathers the frame.
    UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>());
    ui->SetInput(&input.input());
    RenderSystem& render = InstallRender(engine, std::move(renderer), w, h);
    SetScreenSize(engine, w, h);
    ui->SetDrawListWanted(!render.renderer().IsNull());
    if (!render.renderer().IsNull()) {
        auto adapter = std::make_shared<UiOverlayAdapter>(render.renderer());
        // The lambda shares ownership of the adapter, which would otherwise die when this function
        // returns. It holds ui as a plain pointer, so the engine must keep the UiSystem for as
        // long as contributors run.
        render.AddContributor([ui, adapter](RenderFrame& frame) { adapter->Append(ui->drawList(), frame); });
    }
}

}  // namespace brisal
