#pragma once
// What a clip's JSON says, after validation: either sound-effect layers mixed together, or music
// as tracks of notes. The synthesiser turns it into PCM; README.md in this folder shows the format.

#include <optional>
#include <vector>

namespace brisal {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class SweepCurve { Linear, Exponential };

// A value moving from start to end over a sound's length (pitch, filter cutoff).
struct Sweep {
    double start = 440.0;
    double end = 440.0;
    SweepCurve curve = SweepCurve::Linear;

    double At(double u) const;  // u in [0, 1]
};

// Times in seconds, sustain as a level in [0, 1]. The release ends with the sound (taking at most
// half of it), so every sound ends at silence.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;

    double At(double t, double length) const;
};

struct Vibrato {
    double rate = 5.0;   // Hz
    double depth = 0.3;  // semitones either side
};

// How one layer or track sounds, whatever plays it.
struct Voice {
    Waveform wave = Waveform::Sine;
    double duty = 0.5;  // square waves only
    Envelope envelope;
    double volume = 1.0;
    std::optional<Vibrato> vibrato;
    std::optional<Sweep> lowpass;  // cutoff in Hz
};

struct Layer {
    Voice voice;
    double delay = 0.0;
    double duration = 0.1;
    Sweep frequency;
};

struct Note {
    double frequency = 0.0;  // 0 is a rest
    double beats = 1.0;
};

struct Track {
    Voice voice;
    std::vector<Note> notes;
};

struct Music {
    double tempo = 120.0;  // beats per minute
    std::vector<Track> tracks;
};

struct ClipDefinition {
    double volume = 1.0;
    std::vector<Layer> layers;
    std::optional<Music> music;
};

}  // namespace brisal
