#include "persistence/PlayerStat.h"

#include "tutorial/TutorialManager.h"

namespace brisal {

void PlayerStat::SetValue(std::int32_t value) {
    if (TutorialManager::Initialised() && TutorialManager::IsTutorialActive()) return;
    _val = value;
}

}  // namespace brisal
