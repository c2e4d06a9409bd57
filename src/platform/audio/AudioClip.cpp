/*
 * Holds a clip's samples, either handed over ready or synthesised by the first Samples() call. The
 * frame count is fixed at construction, so length and silence are known without rendering.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/audio/ClipSynthesizer.h"

namespace brisal {

AudioClip::AudioClip(std::string name, AudioFormat format, std::vector<std::int16_t> samples, bool music)
    : name_(std::move(name)),
      format_(format),
      frames_(format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0),
      music_(music),
      rendered_(true),
      samples_(std::move(samples)) {}

// frames_ and music_ read the definition before it is moved into definition_; this relies on
// definition_ being declared after them in the class.
AudioClip::AudioClip(std::string name, AudioFormat format, ClipDefinition definition)
    : name_(std::move(name)),
      format_(format),
      frames_(format.channels > 0 ? ClipSynthesizer::FrameCount(definition, format.sampleRate) : 0),
      music_(definition.music.has_value()),
      definition_(std::move(definition)) {}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, AudioFormat format) {
    return std::make_shared<const AudioClip>(std::move(name), format, std::vector<std::int16_t>{}, false);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    // Callers that arrive during the render block until it ends, so the returned reference never
    // shows half-filled samples.
    std::call_once(renderOnce_, [this] {
        if (!definition_) return;
        if (frames_ > 0) samples_ = ClipSynthesizer::Render(*definition_, format_);
        definition_.reset();
        // Set last, and atomic because IsRendered() reads it outside the once-guard.
        rendered_ = true;
    });
    return samples_;
}

bool AudioClip::IsRendered() const {
    return rendered_;
}

double AudioClip::Duration() const {
    return format_.sampleRate > 0 ? static_cast<double>(frames_) / format_.sampleRate : 0.0;
}

}  // namespace brisal
