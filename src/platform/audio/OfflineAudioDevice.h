#pragma once
// A device without a sound card that still mixes: each Update(dt) renders dt seconds of the mix
// (the game's own mixer, as the SDL device would play it) and keeps what a listener would care
// about: the loudest sample, how many samples reached full scale, how long was rendered, and, when
// asked, the samples themselves. For tests and headless checks of what a busy scene sounds like.

#include <cstdint>
#include <vector>

#include "platform/audio/MixerAudioDevice.h"

namespace brisal {

class OfflineAudioDevice final : public MixerAudioDevice {
public:
    explicit OfflineAudioDevice(AudioFormat format = {}, MixerSettings settings = {});

    const char* BackendName() const override { return "offline"; }
    void Update(double dt) override;

    // Keeps every rendered sample (off by default: a long run would hold minutes of sound).
    void SetKeepSamples(bool keep) { keepSamples_ = keep; }
    const std::vector<std::int16_t>& Samples() const { return kept_; }

    int Peak() const { return peak_; }                         // largest |sample| so far
    long long FullScaleSamples() const { return fullScale_; }  // samples at +32767 or -32768
    long long FramesRendered() const { return frames_; }
    double SecondsRendered() const;

private:
    std::vector<std::int16_t> block_;
    std::vector<std::int16_t> kept_;
    bool keepSamples_ = false;
    double owed_ = 0.0;  // frames of time not rendered yet (a frame's dt is rarely whole frames)
    int peak_ = 0;
    long long fullScale_ = 0;
    long long frames_ = 0;
};

}  // namespace brisal
