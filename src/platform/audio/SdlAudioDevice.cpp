#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_loadso.h>
#include <SDL_mixer.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

bool g_open = false;

#ifdef __EMSCRIPTEN__
// In a page SDL's own audio plays the game's mix: the mixer library would only open the device
// and hand every buffer to the same hook, so it is not built for the browser at all.
SDL_AudioDeviceID g_webDevice = 0;

struct MixerLibrary {
    static int OpenAudioDevice(int rate, Uint16 format, int channels, int samples, const char*, int allowed) {
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = format;
        want.channels = static_cast<Uint8>(channels);
        want.samples = static_cast<Uint16>(samples);
        want.callback = &Silence;
        SDL_AudioSpec have{};
        g_webDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
        if (g_webDevice == 0) return -1;
        spec = have;
        return 0;
    }
    static int QuerySpec(int* rate, Uint16* format, int* channels) {
        *rate = spec.freq;
        *format = spec.format;
        *channels = spec.channels;
        return 1;
    }
    static void CloseAudio() {
        if (g_webDevice) SDL_CloseAudioDevice(g_webDevice);
        g_webDevice = 0;
    }
    // The callback is fixed when the device opens, so it forwards to whatever is hooked now.
    static void HookMusic(void (*fill)(void*, Uint8*, int), void* user) {
        if (g_webDevice) SDL_LockAudioDevice(g_webDevice);
        hook = fill;
        hookUser = user;
        if (g_webDevice) {
            SDL_UnlockAudioDevice(g_webDevice);
            SDL_PauseAudioDevice(g_webDevice, fill ? 0 : 1);
        }
    }
    static void Silence(void*, Uint8* stream, int bytes) {
        if (hook)
            hook(hookUser, stream, bytes);
        else
            SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    }
    static inline SDL_AudioSpec spec{};
    static inline void (*hook)(void*, Uint8*, int) = nullptr;
    static inline void* hookUser = nullptr;
};

MixerLibrary g_mixer;

bool LoadMixer(std::string&) {
    return true;
}
#else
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

#endif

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
