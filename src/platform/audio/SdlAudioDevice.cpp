#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
bool g_open = false;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const std::string& driver, std::string& whyNot) {
    if (g_open) {
        whyNot = "the mixer is already open";
        return nullptr;
    }
    // The driver is chosen when the subsystem starts; the hint is not left behind for later opens.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    // 16-bit is what clips are rendered in; rate and channel count may follow the hardware.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        whyNot = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* current = SDL_GetCurrentAudioDriver();
    int mixChannels = Mix_AllocateChannels(kFirstChannels);
    Mix_ReserveChannels(1);
    g_open = true;
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(AudioFormat{rate, channels}, current ? current : "?", mixChannels));
}

SdlAudioDevice::SdlAudioDevice(AudioFormat format, std::string driver, int channels)
    : format_(format), driver_(std::move(driver)), channels_(static_cast<std::size_t>(channels)) {}

SdlAudioDevice::~SdlAudioDevice() {
    StopAll();
    Mix_CloseAudio();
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
        Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->Samples().size() * sizeof(std::int16_t)));
    if (!chunk) {
        Log::Error("Audio: cannot play {}: {}", clip->Name(), Mix_GetError());
        return kNoVoice;
    }
    Mix_VolumeChunk(chunk, 0);  // silent until the gain is applied below
    int channel = -1;
    if (clip->IsMusic()) {
        Release(kMusicChannel);
        channel = Mix_PlayChannel(kMusicChannel, chunk, -1);
    } else {
        channel = StartOnFreeChannel(chunk, loop);
    }
    if (channel < 0) {
        Log::Warning("Audio: no free channel for {}", clip->Name());
        Mix_FreeChunk(chunk);
        return kNoVoice;
    }
    // A voice that ended on this channel since the last sweep left its chunk behind; it is not
    // playing any more, so it can go without halting the channel.
    if (channels_[channel].id != kNoVoice) Mix_FreeChunk(channels_[channel].chunk);
    channels_[channel] = Channel{nextId_++, std::move(clip), chunk, gain};
    ApplyGain(channel);
    return channels_[channel].id;
}

// Tries the free unreserved channels, doubling their number when all are busy.
int SdlAudioDevice::StartOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    for (;;) {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel >= 0) return channel;
        int count = static_cast<int>(channels_.size());
        if (count >= kMaxChannels) return -1;
        count = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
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
    return channel >= 0 && Mix_Playing(channel) != 0;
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
        if (channels_[c].id != kNoVoice && Mix_Playing(c)) ++n;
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
    Mix_HaltChannel(channel);
    Mix_FreeChunk(ch.chunk);
    ch = Channel{};
}

void SdlAudioDevice::ReleaseFinished() {
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[c].id != kNoVoice && !Mix_Playing(c)) Release(c);
}

void SdlAudioDevice::ApplyGain(int channel) {
    const Channel& ch = channels_[channel];
    Mix_VolumeChunk(ch.chunk,
                    static_cast<int>(std::lround(MixedVolume(ch.gain, listener_) * MIX_MAX_VOLUME)));
}

}  // namespace brisal
