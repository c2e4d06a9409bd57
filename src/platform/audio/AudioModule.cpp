/*
 * Owns the output device and the clip cache, and moves both on once per rendered frame.
 */
#include "platform/audio/AudioModule.h"

#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace brisal {

// The cache takes its format from the device, so device_ must be declared, and thus built, before
// clips_.
AudioModule::AudioModule(AudioBackend backend, const std::string& assetDir)
    : device_(AudioDevice::Open(backend)), clips_(assetDir, device_->Format()) {
    // The silent device never reads samples; a sounding one gets its tunes rendered ahead.
    clips_.SetRenderAhead(std::string_view(device_->BackendName()) != "null");
}

AudioModule::~AudioModule() {
    // Sources share the device and may outlive this module, so voices are stopped explicitly.
    if (device_) device_->StopAll();
}

void AudioModule::OnRender() {
    clips_.RenderOneAhead();
    device_->Update(Engine::Get().clock().unscaledDeltaTime);
}

AudioModule& InstallAudio(Engine& engine, AudioBackend backend) {
    // An installed module wins, even if another backend is asked for.
    if (AudioModule* existing = engine.GetSystem<AudioModule>()) return *existing;
    return *engine.AddSystem(std::make_unique<AudioModule>(backend, engine.resources().assetDir()));
}

AudioModule& Audio() {
    if (AudioModule* m = Engine::Get().GetSystem<AudioModule>()) return *m;
    return InstallAudio(Engine::Get(), AudioBackend::Null);
}

}  // namespace brisal
