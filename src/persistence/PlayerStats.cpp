#include "persistence/PlayerStats.h"

#include "core/SingleInstance.h"
#include "persistence/SaveDataManager.h"

namespace brisal {

PlayerStats* PlayerStats::instance() { return SingleInstance<PlayerStats>::Get(); }

void PlayerStats::OnCreate() {
    if (!SingleInstance<PlayerStats>::Claim(*this)) return;
    SaveDataManager::ResetOnErase(*this, [this] { data = PlayerStatsData(); });
}

void PlayerStats::reportChallenges() {}

}  // namespace brisal
