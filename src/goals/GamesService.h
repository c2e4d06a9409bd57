#pragma once
// The games service behind GameCenter: sign-in, leaderboards and achievements. A phone build fills
// it with the platform's own service; the desktop build keeps them in the data folder
// (LocalGamesService). Every answer comes later, on the main thread, from Poll: nothing waits.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brisal {

struct LeaderboardEntry {
    std::int64_t score = 0;
    std::string date;  // UTC, ISO 8601
    std::string ship;
};

struct AchievementDescription {
    std::string id, title, unachievedDescription;
};

struct AchievementProgress {
    std::string id;
    double percentCompleted = 0;
};

class GamesService {
public:
    virtual ~GamesService() = default;
    virtual void SignIn(std::function<void(bool)> done) = 0;
    virtual void LoadAchievementDescriptions(
        std::function<void(std::vector<AchievementDescription>)> done) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<AchievementProgress>)> done) = 0;
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
    virtual void ReportScore(const std::string& leaderboard, const LeaderboardEntry& entry,
                             std::function<void(bool)> done) = 0;
    // Best first, at most count.
    virtual void LoadScores(const std::string& leaderboard, int count,
                            std::function<void(bool, std::vector<LeaderboardEntry>)> done) = 0;
    // Runs the answers that are due.
    virtual void Poll() = 0;
};

}  // namespace brisal
