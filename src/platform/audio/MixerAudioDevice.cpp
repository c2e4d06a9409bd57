/*
 * Screens a clip before handing it to mixer_: a null or silent clip is dropped quietly, a format
 * mismatch is logged, and both give kNoVoice.
 */
#include "platform/audio/MixerAudioDevice.h"

#include "platform/engine/Log.h"

namespace brisal {

VoiceId MixerAudioDevice::Play(std::shared_ptr<const AudioClip> clip, VoiceGain gain, bool loop) {
    if (!clip || clip->IsSilent()) return kNoVoice;
    // VoiceMixer::Play refuses a mismatch without a word.
    if (clip->Format() != Format()) {
        Log::Error(
            "Audio: clip {} was rendered at {} Hz, {} channels but the device plays {} Hz, {} channels",
            clip->Name(), clip->Format().sampleRate, clip->Format().channels, Format().sampleRate,
            Format().channels);
        return kNoVoice;
    }
    return mixer_.Play(std::move(clip), gain, loop);
}

}  // namespace brisal
