#include "platform/PlatformModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderSystem.h"

namespace brisal {

void RegisterPlatformTypes() {
    RegisterAudioTypes();
    RegisterRenderTypes();
}

void InstallPlatformSystems(Engine& engine, const PlatformSetup& setup) {
    InstallInput(engine);
    InstallAudio(engine, setup.headless ? AudioBackend::Null : AudioBackend::Auto);
    InstallRender(engine, nullptr);
}

}  // namespace brisal
