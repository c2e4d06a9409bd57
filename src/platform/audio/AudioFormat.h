#pragma once
// The PCM layout clips are rendered in: signed 16-bit samples, interleaved by channel. The SDL
// device reports what the sound card accepted; the null device keeps the game's default.

namespace brisal {

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;

    bool operator==(const AudioFormat&) const = default;
};

}  // namespace brisal
