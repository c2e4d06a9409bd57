/*
 * Stores a counter's new value unless a tutorial is running; Add passes through here too.
 */
#include "persistence/PlayerStat.h"

#include "shared/TutorialState.h"

namespace brisal {

void PlayerStat::SetValue(std::int32_t value) {
    if (TutorialState::IsRunning()) return;
    _val = value;
}

}  // namespace brisal
