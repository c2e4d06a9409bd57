/*
 * Asks the two managers, where they exist, to write out what they still hold in memory.
 */
#include "persistence/LifetimeRecords.h"

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"

namespace brisal {

void StoreLifetimeRecords() {
    if (PlayerStats* stats = PlayerStats::instance()) stats->Store();
    if (AchievementsManager* achievements = AchievementsManager::instance()) achievements->Flush();
}

}  // namespace brisal
