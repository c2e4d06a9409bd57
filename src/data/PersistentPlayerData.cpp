#include "data/PersistentPlayerData.h"

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/AchievementsManager.h"
#include "services/Analytics.h"

namespace brisal {

bool PersistentPlayerData::PerformRankUpIfPossible() {
    auto ranks = GameDataManager::GetPlayerRankData();
    if (!ranks || currentRank >= ranks->GetNumRanks() - 1) return false;
    const int needed = ranks->GetStarsToRankUp(currentRank);
    if (totalStars < needed) return false;
    totalStars -= needed;
    ++currentRank;
    if (PlayerData* player = PlayerData::Get(); player && &player->data == this)
        player->serialize(PlayerData::filename());
    if (AchievementsManager* achievements = AchievementsManager::instance()) achievements->data.rankUp.Add(1);
    Analytics::OnRankUp(currentRank);
    return true;
}

}  // namespace brisal
