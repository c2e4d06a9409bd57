#include "goals/GameCenter.h"

#include "platform/engine/Log.h"
#include "shared/SingleInstance.h"

namespace brisal {

GameCenter* GameCenter::Get() {
    return SingleInstance<GameCenter>::Get();
}

void GameCenter::OnCreate() {
    if (!SingleInstance<GameCenter>::Claim(*this)) return;
    // The stand-in service has nothing to fetch.
    SetAchievementsLoaded(true);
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

void GameCenter::SetAchievementsLoaded(bool loaded) {
    _achievementsLoaded = loaded;
    if (loaded) OnAchievementsLoaded.Raise();
}

bool GameCenter::IsAchievementComplete(const std::string& id) {
    const GameCenter* self = Get();
    return self && self->_completed.count(id) > 0;
}

bool GameCenter::CompleteChallenge(const AchievementInfo& achievement) {
    GameCenter* self = Get();
    if (!self || !self->_achievementsLoaded) return false;
    if (self->_completed.find(achievement.id) != self->_completed.end()) return true;
    self->_completed.insert(achievement.id);
    Log::Info("GameCenter: achievement {} ({}) complete: {}", achievement.id, achievement._androidID,
              achievement.description);
    return true;
}

}  // namespace brisal
