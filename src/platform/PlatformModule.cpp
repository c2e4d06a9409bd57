#include "platform/PlatformModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/engine/Log.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace brisal {

void RegisterPlatformTypes() {
    RegisterAudioTypes();
    RegisterRenderTypes();
}

void InstallPlatformSystems(Engine& engine, const PlatformSetup& setup) {
    InstallInput(engine);
    InstallAudio(engine, setup.headless ? AudioBackend::Null : AudioBackend::Auto);
    std::unique_ptr<Renderer> renderer;
    if (setup.window && setup.window->HasContext()) {
        auto gles = std::make_unique<GlesRenderer>();
        if (gles->Valid()) {
            renderer = std::move(gles);
        } else {
            Log::Error("Renderer: OpenGL ES could not be set up; nothing will be drawn");
        }
    }
    const int w = setup.window ? setup.window->DrawableWidth() : 1920;
    const int h = setup.window ? setup.window->DrawableHeight() : 1080;
    InstallRender(engine, std::move(renderer), w, h);
}

}  // namespace brisal
