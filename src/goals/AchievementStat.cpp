/*
 * Stores a counter's new value and then tells the manager, if one exists; a running tutorial stops
 * both.
 */
#include "goals/AchievementStat.h"

#include "goals/AchievementsManager.h"
#include "shared/TutorialState.h"

namespace brisal {

void AchievementStat::SetValue(std::int32_t value) {
    if (TutorialState::IsRunning()) return;
    _val = value;
    if (AchievementsManager* m = AchievementsManager::instance()) m->updateAchievements();
}

}  // namespace brisal
