#include "goals/GameCenter.h"

#include "platform/engine/Log.h"
#include "shared/SingleInstance.h"

namespace brisal {

GameCenter* GameCenter::Get() {
    return SingleInstance<GameCenter>::Get();
}

void GameCenter::OnCreate() {
    SingleInstance<GameCenter>::Claim(*this);
}

void GameCenter::ReportScore(std::int64_t score, const std::string& leaderboardId) {
    if (!Get()) return;
    Log::Info("GameCenter: score {} for {}", score, leaderboardId);
}

void GameCenter::ShowLeaderboards(const std::string& from) {
    if (!Authenticated()) {
        Log::Info("GameCenter: leaderboards asked for from {} while not signed in", from);
        return;
    }
}

std::string GameCenter::getLeaderboardIDByLevel(const std::string& generatorName) {
    if (generatorName == "generator_1") return "leaderboard_desert";
    if (generatorName == "generator_2") return "leaderboard_forest";
    if (generatorName == "generator_3") return "leaderboard_alien";
    return "leaderboard_woods";
}

}  // namespace brisal
