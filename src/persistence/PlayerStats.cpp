#include "persistence/PlayerStats.h"

#include "shared/SingleInstance.h"
#include "shared/ErasedRecords.h"

namespace brisal {

PlayerStats* PlayerStats::instance() { return SingleInstance<PlayerStats>::Get(); }

void PlayerStats::OnCreate() {
    if (!SingleInstance<PlayerStats>::Claim(*this)) return;
    ErasedRecords::OnErase(*this, [this] { data = PlayerStatsData(); });
}

void PlayerStats::reportChallenges() {}

}  // namespace brisal
