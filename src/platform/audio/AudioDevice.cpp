/*
 * Chooses an audio backend and computes the level a voice is mixed at. Open() steps down from the
 * default driver to the dummy driver to the null device, so callers get a device whatever the
 * machine offers.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/OfflineAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/engine/Log.h"

namespace brisal {

// Both volumes are clamped before multiplying: a gain of 0.5 under a listener volume of 0.5 gives
// 0.25, and a gain of 3 counts as 1.
float MixedVolume(VoiceGain gain, float listenerVolume) {
    float v = std::clamp(gain.volume, 0.0f, 1.0f);
    return gain.ignoreListenerVolume ? v : v * std::clamp(listenerVolume, 0.0f, 1.0f);
}

std::shared_ptr<AudioDevice> AudioDevice::Open(AudioBackend backend) {
    if (backend == AudioBackend::Null) return std::make_shared<NullAudioDevice>();
    if (backend == AudioBackend::Offline) return std::make_shared<OfflineAudioDevice>();
    std::string whyNot;
    if (auto device = SdlAudioDevice::Open("", whyNot)) {
        Log::Info("Audio: {} Hz, {} channels on the {} driver", device->Format().sampleRate,
                  device->Format().channels, device->DriverName());
        return device;
    }
    // No sound card is common on servers and in CI: the dummy driver still runs the mixer.
    std::string dummyWhyNot;
    if (auto device = SdlAudioDevice::Open("dummy", dummyWhyNot)) {
        Log::Warning("Audio: no sound output ({}); playing silently on SDL's dummy driver", whyNot);
        return device;
    }
    Log::Warning("Audio: no sound output ({}; dummy driver: {}); audio is off", whyNot, dummyWhyNot);
    return std::make_shared<NullAudioDevice>();
}

}  // namespace brisal
