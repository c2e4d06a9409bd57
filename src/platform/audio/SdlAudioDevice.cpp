#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

bool g_open = false;

// The mixer is loaded when a sound device is first opened, not linked: a run without sound never
// maps it, nor the two dozen codec and synthesiser libraries it brings with it (a tenth of a
// headless start and some 5 MB). It stays loaded for the rest of the process.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
};

MixerLibrary g_mixer;

template <typename F>
bool Bind(void* library, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

// True once the mixer's functions are at hand; otherwise why not.
bool LoadMixer(std::string& whyNot) {
    static void* library = nullptr;
    if (library) return true;
    // The names the mixer's shared library goes by on the systems the game is built for.
    for (const char* name :
         {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"})
        if ((library = SDL_LoadObject(name))) break;
    if (!library) {
        whyNot = std::string("the SDL2_mixer library cannot be loaded: ") + SDL_GetError();
        return false;
    }
    MixerLibrary m;
    std::string missing;
    Bind(library, "Mix_OpenAudioDevice", m.OpenAudioDevice, missing);
    Bind(library, "Mix_QuerySpec", m.QuerySpec, missing);
    Bind(library, "Mix_CloseAudio", m.CloseAudio, missing);
    Bind(library, "Mix_HookMusic", m.HookMusic, missing);
    if (!missing.empty()) {
        whyNot = "the SDL2_mixer library has no " + missing + " (older than 2.0.2)";
        SDL_UnloadObject(library);
        library = nullptr;
        return false;
    }
    g_mixer = m;
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const std::string& driver, std::string& whyNot) {
    if (g_open) {
        whyNot = "the mixer is already open";
        return nullptr;
    }
    if (!LoadMixer(whyNot)) return nullptr;
    // The driver is chosen when the subsystem starts; the hint is not left behind for later opens.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    // 16-bit is what clips are rendered in; rate and channel count may follow the hardware.
    if (g_mixer.OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    g_mixer.QuerySpec(&rate, &format, &channels);
    const char* current = SDL_GetCurrentAudioDriver();
    g_open = true;
    std::unique_ptr<SdlAudioDevice> device(
        new SdlAudioDevice(AudioFormat{rate, channels}, current ? current : "?"));
    // The library's channels stay idle: the hook writes the whole of every buffer it is asked for.
    g_mixer.HookMusic(&SdlAudioDevice::Fill, device.get());
    return device;
}

SdlAudioDevice::SdlAudioDevice(AudioFormat format, std::string driver)
    : MixerAudioDevice(format), driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Unhooked first: the library waits for the callback to return, so none runs into a dead mixer.
    g_mixer.HookMusic(nullptr, nullptr);
    StopAll();
    g_mixer.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// On SDL's audio thread: the stream is 16-bit samples in the device's channel layout.
void SdlAudioDevice::Fill(void* device, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(device);
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(self->Format().channels);
    self->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

}  // namespace brisal
