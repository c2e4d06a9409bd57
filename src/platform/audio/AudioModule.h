#pragma once
// The engine's audio: one output device (SDL2_mixer in a window, null when headless) and the clip
// cache, advanced once per frame. AudioSource components play through it.

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipCache.h"
#include "platform/engine/EngineSystem.h"

namespace brisal {

class Engine;

class AudioModule : public EngineSystem {
public:
    AudioModule(AudioBackend backend, const std::string& assetDir);
    ~AudioModule() override;
    void OnRender() override;

    const std::shared_ptr<AudioDevice>& device() { return device_; }
    ClipCache& clips() { return clips_; }

private:
    std::shared_ptr<AudioDevice> device_;
    ClipCache clips_;
};

AudioModule& InstallAudio(Engine& engine, AudioBackend backend);
// The current engine's audio; installs a null one if none was.
AudioModule& Audio();

}  // namespace brisal
