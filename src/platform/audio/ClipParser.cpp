/*
 * Turns a clip's JSON into a ClipDefinition, or into one message naming the place and nature of
 * the first mistake. Parse() wraps the root in a Reader, and the Read functions walk down through
 * child Readers that each know their path. A failed check throws ParseFailure, which Parse()
 * catches, so no Read function returns a half-checked value. Unknown fields are errors, while
 * overlong lists only add to the warnings passed down the calls. ParseNote() works without a
 * Reader and reports failure by returning false.
 */
#include "platform/audio/ClipParser.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace brisal {
namespace {

using nlohmann::json;

struct ParseFailure {
    std::string pointer;
    std::string message;
};

// The three numeric kinds share one wording, since a content author sees just a JSON number. The
// article is part of the text because it completes "expected ..., got ...".
const char* TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Escapes a key as JSON Pointer requires, so a slash inside a key is not taken for a level: "a/b"
// becomes "a~1b". Working character by character keeps the tilde it adds from being escaped again.
std::string EscapePointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// One JSON value and where it sits in the file; every check that fails throws with that location.
class Reader {
public:
    // Keeps a reference to the value, so the JSON document must outlive every Reader made from it.
    // An empty pointer means the root, which messages show as "/".
    Reader(const json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {}

    const json& value() const { return value_; }
    std::string Pointer() const { return pointer_.empty() ? "/" : pointer_; }

    [[noreturn]] void Fail(std::string message) const {
        throw ParseFailure{pointer_.empty() ? "/" : pointer_, std::move(message)};
    }

    void ExpectType(bool ok, std::string_view expected) const {
        if (!ok) Fail(fmt::format("expected {}, got {}", expected, TypeName(value_)));
    }

    // Checks this is an object whose keys are all in `allowed`.
    void Fields(std::initializer_list<std::string_view> allowed) const {
        ExpectType(value_.is_object(), "an object");
        for (const auto& [key, unused] : value_.items()) {
            bool known = false;
            for (std::string_view a : allowed) known = known || a == key;
            if (!known)
                Member(key).Fail(fmt::format("unknown field (expected one of {})", fmt::join(allowed, ", ")));
        }
    }

    bool Has(std::string_view key) const { return value_.contains(key); }

    Reader Member(std::string_view key) const {
        std::string pointer = pointer_ + "/" + EscapePointerToken(key);
        auto it = value_.find(key);
        // The field has no location of its own when it is absent, so the enclosing object is
        // blamed: a first layer without "wave" is reported at /layers/0.
        if (it == value_.end()) {
            Fail(fmt::format("missing field \"{}\"", key));
        }
        return Reader(*it, std::move(pointer));
    }

    // Does no bounds check; the index must be below the size that NonEmptyArraySize() returned.
    Reader Element(std::size_t index) const {
        return Reader(value_[index], fmt::format("{}/{}", pointer_, index));
    }

    double Number(double min, double max) const {
        ExpectType(value_.is_number(), "a number");
        double v = value_.get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is turned
        // away too. Both ends of the range are allowed.
        if (!(v >= min && v <= max))
            Fail(fmt::format("expected a number from {} to {}, got {}", min, max, v));
        return v;
    }

    // The fallback stands in for an absent key alone. A key that is present with null or a wrong
    // type still fails.
    double NumberOr(std::string_view key, double fallback, double min, double max) const {
        return Has(key) ? Member(key).Number(min, max) : fallback;
    }

    const std::string& String() const {
        ExpectType(value_.is_string(), "a string");
        return value_.get_ref<const std::string&>();
    }

    // Names must match exactly, including case. On failure the message lists every accepted name,
    // taken from the same table so the two cannot drift apart.
    template <typename Enum, std::size_t N>
    Enum Choice(const std::array<std::pair<std::string_view, Enum>, N>& choices) const {
        const std::string& s = String();
        for (const auto& [name, e] : choices)
            if (name == s) return e;
        std::array<std::string_view, N> names;
        for (std::size_t i = 0; i < N; ++i) names[i] = choices[i].first;
        Fail(fmt::format("expected one of {}, got \"{}\"", fmt::join(names, ", "), s));
    }

    std::size_t NonEmptyArraySize() const {
        ExpectType(value_.is_array(), "an array");
        if (value_.empty()) Fail("expected at least one entry");
        return value_.size();
    }

private:
    const json& value_;
    std::string pointer_;
};

constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaves{{
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw},
    {"noise", Waveform::Noise},
}};

constexpr std::array<std::pair<std::string_view, SweepCurve>, 2> kCurves{{
    {"linear", SweepCurve::Linear},
    {"exponential", SweepCurve::Exponential},
}};

// Half of AudioFormat's default rate of 44100, the highest pitch such a clip can carry.
constexpr double kMaxFrequency = 22050.0;

// A list longer than a clip may hold is read up to its limit, with a warning for the log.
using Warnings = std::vector<std::string>;

// Returns how many entries to read. With 6 entries and a limit of 4 it warns and returns 4; the
// last two are never parsed, so mistakes in them go unreported.
std::size_t Capped(const Reader& r, std::size_t count, std::size_t limit, std::string_view what,
                   Warnings& warnings) {
    if (count <= limit) return count;
    warnings.push_back(fmt::format("{}: {} {}, more than the {} a clip may have; only the first {} are used",
                                   r.Pointer(), count, what, limit, limit));
    return limit;
}

// A plain number is a constant; an object sweeps from start to end.
Sweep ReadSweep(const Reader& r, double min, double max) {
    Sweep s;
    if (r.value().is_number()) {
        // Equal ends make Sweep::At() return the same value throughout, whichever curve is set.
        s.start = s.end = r.Number(min, max);
        return s;
    }
    if (!r.value().is_object())
        r.Fail(fmt::format("expected a number or an object, got {}", TypeName(r.value())));
    r.Fields({"start", "end", "curve"});
    s.start = r.Member("start").Number(min, max);
    // Without an end the sweep stays at its start value.
    s.end = r.NumberOr("end", s.start, min, max);
    if (r.Has("curve")) s.curve = r.Member("curve").Choice(kCurves);
    return s;
}

Envelope ReadEnvelope(const Reader& r) {
    r.Fields({"attack", "decay", "sustain", "release"});
    // The struct's own initial values serve as the fallbacks, so changing a default in
    // ClipDefinition.h changes what omitted fields mean here.
    Envelope e;
    e.attack = r.NumberOr("attack", e.attack, 0.0, ClipParser::kMaxSeconds);
    e.decay = r.NumberOr("decay", e.decay, 0.0, ClipParser::kMaxSeconds);
    e.sustain = r.NumberOr("sustain", e.sustain, 0.0, 1.0);
    e.release = r.NumberOr("release", e.release, 0.0, ClipParser::kMaxSeconds);
    return e;
}

Vibrato ReadVibrato(const Reader& r) {
    r.Fields({"rate", "depth"});
    Vibrato v;
    v.rate = r.NumberOr("rate", v.rate, 0.0, 50.0);
    v.depth = r.NumberOr("depth", v.depth, 0.0, 12.0);
    return v;
}

// The fields a layer and a track share.
Voice ReadVoice(const Reader& r) {
    Voice v;
    // The one shared field that must be present. Unknown keys are not checked here, because a
    // layer and a track allow different sets; each caller runs Fields() first.
    v.wave = r.Member("wave").Choice(kWaves);
    v.duty = r.NumberOr("duty", v.duty, 0.01, 0.99);
    if (r.Has("envelope")) v.envelope = ReadEnvelope(r.Member("envelope"));
    v.volume = r.NumberOr("volume", v.volume, 0.0, 2.0);
    if (r.Has("vibrato")) v.vibrato = ReadVibrato(r.Member("vibrato"));
    if (r.Has("lowpass")) v.lowpass = ReadSweep(r.Member("lowpass"), 10.0, kMaxFrequency);
    return v;
}

Layer ReadLayer(const Reader& r) {
    r.Fields({"wave", "duty", "duration", "delay", "frequency", "envelope", "volume", "vibrato", "lowpass"});
    Layer layer;
    layer.voice = ReadVoice(r);
    layer.duration = r.Member("duration").Number(0.001, ClipParser::kMaxSeconds);
    layer.delay = r.NumberOr("delay", 0.0, 0.0, ClipParser::kMaxSeconds);
    // Each value may pass its own range while the sum does not, so the end of the layer is checked
    // separately.
    if (layer.delay + layer.duration > ClipParser::kMaxSeconds)
        r.Fail(fmt::format("delay plus duration is longer than {} seconds", ClipParser::kMaxSeconds));
    // An omitted frequency leaves Sweep's default, a steady 440 Hz.
    if (r.Has("frequency")) layer.frequency = ReadSweep(r.Member("frequency"), 1.0, kMaxFrequency);
    return layer;
}

Track ReadTrack(const Reader& r, Warnings& warnings) {
    r.Fields({"wave", "duty", "envelope", "volume", "vibrato", "lowpass", "notes"});
    Track track;
    track.voice = ReadVoice(r);
    Reader notes = r.Member("notes");
    std::size_t count = Capped(notes, notes.NonEmptyArraySize(), ClipParser::kMaxNotes, "notes", warnings);
    for (std::size_t i = 0; i < count; ++i) {
        Reader n = notes.Element(i);
        Note note;
        // A failed ParseNote() may already have written the beats, but Fail() throws before the
        // note is stored.
        if (!ClipParser::ParseNote(n.String(), note))
            n.Fail(fmt::format("expected a note like \"C4:1\", \"F#3:0.5\" or \"R:0.5\", got \"{}\"",
                               n.String()));
        track.notes.push_back(note);
    }
    return track;
}

Music ReadMusic(const Reader& r, Warnings& warnings) {
    r.Fields({"tempo", "tracks"});
    Music music;
    music.tempo = r.Member("tempo").Number(20.0, 400.0);
    Reader tracks = r.Member("tracks");
    std::size_t count =
        Capped(tracks, tracks.NonEmptyArraySize(), ClipParser::kMaxTracks, "tracks", warnings);
    for (std::size_t i = 0; i < count; ++i) {
        Reader t = tracks.Element(i);
        music.tracks.push_back(ReadTrack(t, warnings));
        // The length check sits here because a track does not know the tempo. Rests count as well:
        // 240 beats at tempo 120 last 240 * 60 / 120 = 120 seconds. The tempo is at least 20, so
        // the division is sound.
        double beats = 0.0;
        for (const Note& n : music.tracks.back().notes) beats += n.beats;
        if (beats * 60.0 / music.tempo > ClipParser::kMaxSeconds)
            t.Member("notes").Fail(
                fmt::format("the notes last longer than {} seconds", ClipParser::kMaxSeconds));
    }
    return music;
}

ClipDefinition ReadClip(const Reader& root, Warnings& warnings) {
    root.Fields({"volume", "layers", "music"});
    ClipDefinition clip;
    clip.volume = root.NumberOr("volume", 1.0, 0.0, 2.0);
    // The two answers are equal both when neither field is present and when both are, so one
    // comparison catches either mistake.
    if (root.Has("layers") == root.Has("music")) root.Fail("expected exactly one of \"layers\" or \"music\"");
    if (root.Has("music")) {
        clip.music = ReadMusic(root.Member("music"), warnings);
        return clip;
    }
    Reader layers = root.Member("layers");
    std::size_t count =
        Capped(layers, layers.NonEmptyArraySize(), ClipParser::kMaxLayers, "layers", warnings);
    for (std::size_t i = 0; i < count; ++i) clip.layers.push_back(ReadLayer(layers.Element(i)));
    return clip;
}

// Semitones above C within an octave, or -1 for a letter that names no note. The cast matters
// because toupper() is undefined for negative char values.
int SemitoneOf(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

bool ParseBeats(std::string_view text, double& beats) {
    if (text.empty() || text.size() > 16) return false;
    // strtod needs a terminated string, which a string_view does not promise.
    std::string s(text);
    char* end = nullptr;
    beats = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so "1x" fails. The finite test is needed because strtod also
    // accepts words such as "inf", and a length of zero is refused.
    return end == s.c_str() + s.size() && std::isfinite(beats) && beats > 0.0 && beats <= 64.0;
}

}  // namespace

ClipParseResult ClipParser::Parse(const nlohmann::json& root) {
    // Declared outside the try block so that warnings gathered before a failure are still returned
    // with the error.
    Warnings warnings;
    try {
        ClipDefinition clip = ReadClip(Reader(root, ""), warnings);
        return {std::move(clip), {}, std::move(warnings)};
    } catch (const ParseFailure& f) {
        return {std::nullopt, f.pointer + ": " + f.message, std::move(warnings)};
    }
}

// Reads pitch, optional accidental, octave and beats. For "F#3:0.5" the beats are 0.5, F is 5 and
// the sharp makes it 6, so midi is 12 * 4 + 6 = 54 and the frequency 440 * 2^(-15/12), about 185
// Hz. On false, out may be partly written.
bool ClipParser::ParseNote(const std::string& text, Note& out) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || !ParseBeats(std::string_view(text).substr(colon + 1), out.beats))
        return false;
    std::string_view pitch = std::string_view(text).substr(0, colon);
    if (pitch == "R" || pitch == "r") {
        out.frequency = 0.0;
        return true;
    }
    if (pitch.empty()) return false;
    int semitone = SemitoneOf(pitch[0]);
    // Must come before the accidental, which can rightly make the value negative: "Cb4" gives -1,
    // so midi is 59, the same note as B3.
    if (semitone < 0) return false;
    std::size_t pos = 1;
    if (pos < pitch.size() && pitch[pos] == '#')
        ++semitone, ++pos;
    else if (pos < pitch.size() && pitch[pos] == 'b')
        --semitone, ++pos;
    // Exactly one digit must remain, so octaves run from 0 to 9, and "C", "C10" and "C-1" are all
    // refused.
    if (pos + 1 != pitch.size() || !std::isdigit(static_cast<unsigned char>(pitch[pos]))) return false;
    int octave = pitch[pos] - '0';
    // MIDI numbering: A4 = 69 = 440 Hz.
    int midi = 12 * (octave + 1) + semitone;
    out.frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

}  // namespace brisal
