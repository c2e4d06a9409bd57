#include "persistence/PlayerStats.h"

#include "shared/SingleInstance.h"

namespace brisal {

PlayerStats* PlayerStats::instance() { return SingleInstance<PlayerStats>::Get(); }

void PlayerStats::OnCreate() { SingleInstance<PlayerStats>::Claim(*this); }

void PlayerStats::reportChallenges() {}

}  // namespace brisal
