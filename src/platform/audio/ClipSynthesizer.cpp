/*
 * Turns layers or notes into tones and adds them all into one mono float buffer, which is then
 * scaled, clamped and converted to 16-bit samples. The buffer is sized before rendering by the
 * same counting functions that serve FrameCount. AddTone writes without a bounds check, so the
 * counting and the rendering must round times in the same way. Nothing is kept between calls.
 */
#include "platform/audio/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brisal {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Small deterministic generator for noise; its only job is to sound random.
class NoiseSource {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Scales the 32-bit state, which is never zero, to a value strictly between -1 and 1.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Two one-pole stages: a gentle 12 dB per octave roll-off, enough to darken noise and buzz.
class LowPass {
public:
    double Process(double x, double cutoff, int sampleRate) {
        // Worked out for each sample because the cutoff may sweep. For a positive cutoff it lies
        // between 0 and 1, so each stage moves part of the way to its input and cannot overshoot
        // it.
        double a = 1.0 - std::exp(-kTwoPi * cutoff / sampleRate);
        s1_ += a * (x - s1_);
        s2_ += a * (s1_ - s2_);
        return s2_;
    }

private:
    double s1_ = 0.0;
    double s2_ = 0.0;
};

// One oscillator; phase runs in [0, 1).
class Oscillator {
public:
    // held_ draws from noise_, which works because noise_ is declared before it. The voice is kept
    // by reference and must outlive the oscillator.
    Oscillator(const Voice& voice, std::uint32_t seed) : voice_(voice), noise_(seed), held_(noise_.Next()) {}

    double Next(double frequency, int sampleRate) {
        double p = phase_;
        phase_ += frequency / sampleRate;
        bool wrapped = phase_ >= 1.0;
        // Taking off the whole part, not just 1, keeps the phase in range even when the frequency
        // exceeds the sample rate.
        phase_ -= std::floor(phase_);
        switch (voice_.wave) {
            case Waveform::Sine:
                return std::sin(kTwoPi * p);
            case Waveform::Square:
                return p < voice_.duty ? 1.0 : -1.0;
            case Waveform::Triangle:
                // Rises from -1 at phase 0 to 1 at 0.5, then falls back; at 0.25 and 0.75 it
                // crosses zero.
                return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
            case Waveform::Saw:
                return 2.0 * p - 1.0;
            case Waveform::Noise:
                // Sample and hold: a new random level each cycle, so frequency sets the noise's pitch.
                if (wrapped) held_ = noise_.Next();
                return held_;
        }
        return 0.0;
    }

private:
    const Voice& voice_;
    NoiseSource noise_;
    double held_;
    double phase_ = 0.0;
};

// Adds one sound of `frames` frames, starting at `offset`, into `out`.
void AddTone(const Voice& voice, const Sweep& frequency, std::size_t offset, std::size_t frames,
             int sampleRate, std::uint32_t seed, std::vector<float>& out) {
    // A fresh oscillator and filter for each tone, so every note starts at phase 0 with no filter
    // tail from the one before.
    Oscillator osc(voice, seed);
    LowPass filter;
    double length = static_cast<double>(frames) / sampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // Dividing by frames - 1 lets the last sample reach the sweep's end exactly; a single
        // frame would divide by zero.
        double u = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
        double f = frequency.At(u);
        // Depth counts semitones, so a depth of 12 swings the pitch between half and double.
        if (voice.vibrato)
            f *= std::pow(2.0, voice.vibrato->depth * std::sin(kTwoPi * voice.vibrato->rate * t) / 12.0);
        double x = osc.Next(f, sampleRate);
        if (voice.lowpass) x = filter.Process(x, voice.lowpass->At(u), sampleRate);
        out[offset + i] += static_cast<float>(x * voice.envelope.At(t, length) * voice.volume);
    }
}

std::size_t Frames(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

std::size_t LayersFrameCount(const std::vector<Layer>& layers, int sampleRate) {
    std::size_t total = 0;
    // Delay and duration are rounded separately, as RenderLayers does. At 1.5 frames each they
    // need 2 + 2 = 4 frames, where rounding their sum would give 3 and leave the buffer short.
    for (const Layer& l : layers)
        total = std::max(total, Frames(l.delay, sampleRate) + Frames(l.duration, sampleRate));
    return total;
}

std::vector<float> RenderLayers(const std::vector<Layer>& layers, int sampleRate) {
    std::vector<float> out(LayersFrameCount(layers, sampleRate), 0.0f);
    std::uint32_t seed = 1;
    for (const Layer& l : layers)
        AddTone(l.voice, l.frequency, Frames(l.delay, sampleRate), Frames(l.duration, sampleRate), sampleRate,
                seed++, out);
    return out;
}

std::size_t MusicFrameCount(const Music& music, int sampleRate) {
    const double secondsPerBeat = 60.0 / music.tempo;
    std::size_t total = 0;
    for (const Track& track : music.tracks) {
        double beats = 0.0;
        for (const Note& n : track.notes) beats += n.beats;
        total = std::max(total, Frames(beats * secondsPerBeat, sampleRate));
    }
    return total;
}

// Every track starts at the top of the loop; a shorter track rests until the longest one ends.
std::vector<float> RenderMusic(const Music& music, int sampleRate) {
    double secondsPerBeat = 60.0 / music.tempo;
    auto frameAt = [&](double beats) { return Frames(beats * secondsPerBeat, sampleRate); };
    std::vector<float> out(MusicFrameCount(music, sampleRate), 0.0f);
    std::uint32_t seed = 1;
    for (const Track& track : music.tracks) {
        double beat = 0.0;
        for (const Note& n : track.notes) {
            // Positions come from the running beat total, so rounding does not pile up. At tempo
            // 120 and 44100 Hz a quarter beat is 5512.5 frames: the first note gets 5513 and the
            // second 5512, ending on 11025.
            std::size_t start = frameAt(beat);
            beat += n.beats;
            // The beat has already moved on, so a rest leaves its gap silent.
            if (n.frequency <= 0.0) continue;
            Sweep pitch{n.frequency, n.frequency, SweepCurve::Linear};
            AddTone(track.voice, pitch, start, frameAt(beat) - start, sampleRate, seed++, out);
        }
    }
    return out;
}

}  // namespace

std::size_t ClipSynthesizer::FrameCount(const ClipDefinition& clip, int sampleRate) {
    return clip.music ? MusicFrameCount(*clip.music, sampleRate) : LayersFrameCount(clip.layers, sampleRate);
}

std::vector<float> ClipSynthesizer::RenderMono(const ClipDefinition& clip, int sampleRate) {
    std::vector<float> mono =
        clip.music ? RenderMusic(*clip.music, sampleRate) : RenderLayers(clip.layers, sampleRate);
    // Clamping comes after the mix and the volume, since overlapping tones can add up to more than
    // 1.
    for (float& s : mono) s = std::clamp(static_cast<float>(s * clip.volume), -1.0f, 1.0f);
    return mono;
}

std::vector<std::int16_t> ClipSynthesizer::Render(const ClipDefinition& clip, AudioFormat format) {
    std::vector<float> mono = RenderMono(clip, format.sampleRate);
    int channels = std::max(1, format.channels);
    std::vector<std::int16_t> pcm;
    pcm.reserve(mono.size() * channels);
    for (float s : mono) {
        // Relies on that clamp: 1.0 becomes 32767 and -1.0 becomes -32767, both within 16 bits.
        auto v = static_cast<std::int16_t>(std::lrint(s * 32767.0f));
        for (int c = 0; c < channels; ++c) pcm.push_back(v);
    }
    return pcm;
}

}  // namespace brisal
