#pragma once
// The desktop build's games service: the player is always signed in, each level's leaderboard
// keeps its ten best runs (distance, date, ship) and each achievement its progress, all in
// <data dir>/games_service.json (written whole, atomically, after each change). The achievements
// it knows are described in "GameData/GamesServiceAchievements". Answers come on the next Poll,
// that is the next frame, so a headless run sees them on the same frame every time.

#include <map>
#include <string>
#include <vector>

#include "goals/GamesService.h"

namespace brisal {

inline constexpr const char* kGamesServiceFile = "games_service.json";

class LocalGamesService : public GamesService {
public:
    static constexpr int kTopCount = 10;
    static constexpr std::size_t kMostBoards = 16;
    static constexpr std::size_t kMostAchievements = 256;
    static constexpr std::size_t kMostTextBytes = 64;

    LocalGamesService(std::string file, std::vector<AchievementDescription> descriptions);
    // The descriptions in the game's asset; none (logged) when it is missing or wrong.
    static std::vector<AchievementDescription> LoadDescriptions();

    void SignIn(std::function<void(bool)> done) override;
    void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementProgress>)> done) override;
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
    void ReportScore(const std::string& leaderboard, const LeaderboardEntry& entry,
                     std::function<void(bool)> done) override;
    void LoadScores(const std::string& leaderboard, int count,
                    std::function<void(bool, std::vector<LeaderboardEntry>)> done) override;
    void Poll() override;

    const std::vector<LeaderboardEntry>& Board(const std::string& leaderboard) const;

private:
    void Load();
    void Save() const;
    void Later(std::function<void()> answer) { due_.push_back(std::move(answer)); }

    std::string file_;
    std::vector<AchievementDescription> descriptions_;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    std::map<std::string, double> progress_;
    std::vector<std::function<void()>> due_;
};

}  // namespace brisal
