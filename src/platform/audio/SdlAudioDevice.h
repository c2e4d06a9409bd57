#pragma once
// Output through SDL2_mixer. The mixer library only opens the sound card and calls back for
// sound; what it plays is the game's own mix (VoiceMixer, through the library's music hook), with
// its headroom and limiter, so many sounds at once never clip. Only one can be open at a time, as
// the library is process-wide.

#include <memory>
#include <string>

#include "platform/audio/MixerAudioDevice.h"

namespace brisal {

class SdlAudioDevice final : public MixerAudioDevice {
public:
    // driver: an SDL audio driver name ("dummy"), or empty for SDL's own choice. Null when no
    // output could be opened; whyNot then says why.
    static std::unique_ptr<SdlAudioDevice> Open(const std::string& driver, std::string& whyNot);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* BackendName() const override { return "sdl"; }
    const std::string& DriverName() const { return driver_; }

    // Voices end on the audio thread as they are mixed; nothing is left to sweep.
    void Update(double) override {}

private:
    SdlAudioDevice(AudioFormat format, std::string driver);
    static void Fill(void* device, unsigned char* stream, int bytes);

    std::string driver_;
};

}  // namespace brisal
