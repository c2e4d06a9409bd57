#include "goals/AchievementStat.h"

#include "goals/AchievementsManager.h"
#include "tutorial/TutorialManager.h"

namespace brisal {

void AchievementStat::SetValue(std::int32_t value) {
    if (TutorialManager::Initialised() && TutorialManager::IsTutorialActive()) return;
    _val = value;
    if (AchievementsManager* m = AchievementsManager::instance()) m->updateAchievements();
}

}  // namespace brisal
