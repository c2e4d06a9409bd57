#include "goals/AchievementsManager.h"

#include "core/SingleInstance.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"

namespace brisal {

AchievementsManager* AchievementsManager::instance() { return SingleInstance<AchievementsManager>::Get(); }

void AchievementsManager::OnCreate() {
    if (!SingleInstance<AchievementsManager>::Claim(*this)) return;
    SaveDataManager::ResetOnErase(*this, [this] { data = AchievementsData(); });
    Log::Info("start called");
}

void AchievementsManager::updateAchievements() {}

}  // namespace brisal
