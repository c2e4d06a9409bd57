#include "platform/PlatformModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"

namespace brisal {

void RegisterPlatformTypes() { RegisterAudioTypes(); }

void InstallPlatformSystems(Engine& engine, const PlatformSetup& setup) {
    InstallInput(engine);
    InstallAudio(engine, setup.headless ? AudioBackend::Null : AudioBackend::Auto);
}

}  // namespace brisal
