#include "goals/GameCenter.h"

#include "shared/SingleInstance.h"
#include "platform/engine/Log.h"

namespace brisal {

GameCenter* GameCenter::Get() { return SingleInstance<GameCenter>::Get(); }

void GameCenter::OnCreate() { SingleInstance<GameCenter>::Claim(*this); }

void GameCenter::ReportScore(std::int64_t score, const std::string& leaderboardId) {
    if (!Get()) return;
    Log::Info("GameCenter: score {} for {}", score, leaderboardId);
}

}  // namespace brisal
