/*
 * Forwards the sound effects setting to a RegisteredQuestion whose tag is private to this file, so
 * no other question shares its answer.
 */
#include "shared/SoundSettings.h"

#include "shared/RegisteredQuestion.h"

namespace brisal {
namespace {
using SoundEffectsOn = RegisteredQuestion<struct SoundEffectsOnTag>;
}  // namespace

void SoundSettings::SetSoundEffectsQuery(std::function<bool()> enabled) {
    SoundEffectsOn::SetAnswer(std::move(enabled));
}

bool SoundSettings::SoundEffectsEnabled() {
    return SoundEffectsOn::Ask();
}

}  // namespace brisal
