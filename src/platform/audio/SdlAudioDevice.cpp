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

constexpr int kMusicChannel = 0;
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
bool g_open = false;

// The mixer is loaded when a sound device is first opened, not linked: a run without sound never
// maps it, nor the two dozen codec and synthesiser libraries it brings with it (a tenth of a
// headless start and some 5 MB). It stays loaded for the rest of the process.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_VolumeChunk) VolumeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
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
    Bind(library, "Mix_AllocateChannels", m.AllocateChannels, missing);
    Bind(library, "Mix_ReserveChannels", m.ReserveChannels, missing);
    Bind(library, "Mix_CloseAudio", m.CloseAudio, missing);
    Bind(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, missing);
    Bind(library, "Mix_VolumeChunk", m.VolumeChunk, missing);
    Bind(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, missing);
    Bind(library, "Mix_FreeChunk", m.FreeChunk, missing);
    Bind(library, "Mix_Playing", m.Playing, missing);
    Bind(library, "Mix_HaltChannel", m.HaltChannel, missing);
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
    int mixChannels = g_mixer.AllocateChannels(kFirstChannels);
    g_mixer.ReserveChannels(1);
    g_open = true;
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(AudioFormat{rate, channels}, current ? current : "?", mixChannels));
}

SdlAudioDevice::SdlAudioDevice(AudioFormat format, std::string driver, int channels)
    : format_(format), driver_(std::move(driver)), channels_(static_cast<std::size_t>(channels)) {}

SdlAudioDevice::~SdlAudioDevice() {
    StopAll();
    g_mixer.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

VoiceId SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) {
    if (!clip || clip->IsSilent()) return kNoVoice;
    if (clip->Format() != format_) {
        Log::Error(
            "Audio: clip {} was rendered at {} Hz, {} channels but the device plays {} Hz, {} channels",
            clip->Name(), clip->Format().sampleRate, clip->Format().channels, format_.sampleRate,
            format_.channels);
        return kNoVoice;
    }
    ReleaseFinished();
    // The mixer only reads the samples; the channel keeps the clip alive while it plays.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->Samples().data()));
    Mix_Chunk* chunk =
        g_mixer.QuickLoad_RAW(bytes, static_cast<Uint32>(clip->Samples().size() * sizeof(std::int16_t)));
    if (!chunk) {
        Log::Error("Audio: cannot play {}: {}", clip->Name(), SDL_GetError());
        return kNoVoice;
    }
    g_mixer.VolumeChunk(chunk, 0);  // silent until the gain is applied below
    int channel = -1;
    if (clip->IsMusic()) {
        Release(kMusicChannel);
        channel = g_mixer.PlayChannelTimed(kMusicChannel, chunk, -1, -1);
    } else {
        channel = StartOnFreeChannel(chunk, loop);
    }
    if (channel < 0) {
        Log::Warning("Audio: no free channel for {}", clip->Name());
        g_mixer.FreeChunk(chunk);
        return kNoVoice;
    }
    // A voice that ended on this channel since the last sweep left its chunk behind; it is not
    // playing any more, so it can go without halting the channel.
    if (channels_[channel].id != kNoVoice) g_mixer.FreeChunk(channels_[channel].chunk);
    channels_[channel] = Channel{nextId_++, std::move(clip), chunk, gain};
    ApplyGain(channel);
    return channels_[channel].id;
}

// Tries the free unreserved channels, doubling their number when all are busy.
int SdlAudioDevice::StartOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    for (;;) {
        int channel = g_mixer.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel >= 0) return channel;
        int count = static_cast<int>(channels_.size());
        if (count >= kMaxChannels) return -1;
        count = g_mixer.AllocateChannels(std::min(count * 2, kMaxChannels));
        channels_.resize(static_cast<std::size_t>(count));
    }
}

void SdlAudioDevice::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Release(channel);
}

void SdlAudioDevice::StopAll() {
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) Release(c);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && g_mixer.Playing(channel) != 0;
}

void SdlAudioDevice::SetGain(VoiceId voice, VoiceGain gain) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    channels_[channel].gain = gain;
    ApplyGain(channel);
}

float SdlAudioDevice::OutputVolume(VoiceId voice) const {
    return IsPlaying(voice) ? MixedVolume(channels_[ChannelOf(voice)].gain, listener_) : 0.0f;
}

int SdlAudioDevice::PlayingCount() const {
    int n = 0;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[c].id != kNoVoice && g_mixer.Playing(c)) ++n;
    return n;
}

void SdlAudioDevice::SetListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[c].id != kNoVoice) ApplyGain(c);
}

void SdlAudioDevice::Update(double) {
    ReleaseFinished();
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (voice == kNoVoice) return -1;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[c].id == voice) return c;
    return -1;
}

void SdlAudioDevice::Release(int channel) {
    Channel& ch = channels_[channel];
    if (ch.id == kNoVoice) return;
    g_mixer.HaltChannel(channel);
    g_mixer.FreeChunk(ch.chunk);
    ch = Channel{};
}

void SdlAudioDevice::ReleaseFinished() {
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[c].id != kNoVoice && !g_mixer.Playing(c)) Release(c);
}

void SdlAudioDevice::ApplyGain(int channel) {
    const Channel& ch = channels_[channel];
    g_mixer.VolumeChunk(ch.chunk,
                        static_cast<int>(std::lround(MixedVolume(ch.gain, listener_) * MIX_MAX_VOLUME)));
}

}  // namespace brisal
