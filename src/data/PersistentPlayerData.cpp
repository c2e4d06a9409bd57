/*
 * Repairs the progress record and trades stars for ranks. Both work on the record in memory; a
 * rank gain also stores it when it belongs to the live PlayerData, then informs achievements and
 * analytics.
 */
#include "data/PersistentPlayerData.h"

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/AchievementsManager.h"
#include "platform/engine/Log.h"
#include "services/Analytics.h"

namespace brisal {

namespace {

// True means the value was changed, which Repair adds to its count as 1.
bool AtLeastZero(std::int32_t& value, const char* field) {
    if (value >= 0) return false;
    Log::Warning("player_data: {} was {}; it is 0 now", field, value);
    value = 0;
    return true;
}

}  // namespace

int PersistentPlayerData::Repair(int numRanks) {
    int changed = 0;
    changed += AtLeastZero(currentRank, "currentRank");
    changed += AtLeastZero(totalStars, "totalStars");
    changed += AtLeastZero(maxMagnets, "maxMagnets");
    changed += AtLeastZero(maxMultipliers, "maxMultipliers");
    changed += AtLeastZero(_totalMagnets, "_totalMagnets");
    changed += AtLeastZero(_totalMultipliers, "_totalMultipliers");
    // Runs after the negative check, so a rank is counted once at most. With 10 ranks, 12 becomes
    // 9. Without the test for numRanks above 0, a missing table would turn every rank into -1.
    if (numRanks > 0 && currentRank > numRanks - 1) {
        Log::Warning("player_data: currentRank {} is past the last rank; it is {} now", currentRank,
                     numRanks - 1);
        currentRank = numRanks - 1;
        ++changed;
    }
    return changed;
}

bool PersistentPlayerData::PerformRankUpIfPossible() {
    auto ranks = GameDataManager::GetPlayerRankData();
    // With 5 ranks, rank 4 is the last and stops here. An empty or missing table also ends here,
    // leaving the stars untouched.
    if (!ranks || currentRank >= ranks->GetNumRanks() - 1) return false;
    const int needed = ranks->GetStarsToRankUp(currentRank);
    if (totalStars < needed) return false;
    // Left-over stars carry on: 12 stars with 10 needed leave 2. Both changes come before the
    // write so that the stored record holds them together.
    totalStars -= needed;
    ++currentRank;
    // A separate copy of the record must not trigger a write, because serialize stores the
    // service's own data.
    if (PlayerData* player = PlayerData::Get(); player && &player->data == this)
        player->serialize(PlayerData::filename());
    if (AchievementsManager* achievements = AchievementsManager::instance()) achievements->data.rankUp.Add(1);
    Analytics::OnRankUp(currentRank);
    return true;
}

}  // namespace brisal
