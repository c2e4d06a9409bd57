#include "shared/SoundSettings.h"

#include "shared/EngineStatics.h"

namespace brisal {
namespace {
std::function<bool()>& Query() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

void SoundSettings::SetSoundEffectsQuery(std::function<bool()> enabled) {
    EngineStatics::ResetAtTeardown(&Query(), [] { Query() = nullptr; });
    Query() = std::move(enabled);
}

bool SoundSettings::SoundEffectsEnabled() { return Query() && Query()(); }

}  // namespace brisal
