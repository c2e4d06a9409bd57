#include "goals/AchievementsManager.h"

#include "platform/engine/Log.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {

AchievementsManager* AchievementsManager::instance() {
    return SingleInstance<AchievementsManager>::Get();
}

void AchievementsManager::OnCreate() {
    if (!SingleInstance<AchievementsManager>::Claim(*this)) return;
    ErasedRecords::OnErase(*this, [this] { data = AchievementsData(); });
    Log::Info("start called");
}

void AchievementsManager::updateAchievements() {}

}  // namespace brisal
