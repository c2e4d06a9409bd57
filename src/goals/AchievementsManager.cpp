#include "goals/AchievementsManager.h"

#include "shared/SingleInstance.h"
#include "platform/engine/Log.h"

namespace brisal {

AchievementsManager* AchievementsManager::instance() { return SingleInstance<AchievementsManager>::Get(); }

void AchievementsManager::OnCreate() {
    if (!SingleInstance<AchievementsManager>::Claim(*this)) return;
    Log::Info("start called");
}

void AchievementsManager::updateAchievements() {}

}  // namespace brisal
