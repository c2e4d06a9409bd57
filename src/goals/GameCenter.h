#pragma once
// The leaderboards and achievements service (on "Game Dependencies"). The platform's service is
// not connected yet: scores and achievements are reported to this interface, which logs them.
// An achievement is reported once: the service keeps the ones it holds as complete and skips
// them from then on. Reports that reach the service before its achievement descriptions have
// arrived are not taken; listeners hear OnAchievementsLoaded and report again then (the stand-in
// has its descriptions at once).

#include <cstdint>
#include <set>
#include <string>

#include "goals/AchievementInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace brisal {

class GameCenter : public Component {
public:
    static GameCenter* Get();
    static bool Initialised() { return Get() != nullptr; }
    static void ReportScore(std::int64_t score, const std::string& leaderboardId);
    // Signed in to the games service: the leaderboard buttons show only then. No service is
    // connected yet, so never.
    static bool Authenticated() { return false; }
    // Opens the service's leaderboards; refused (logged) while not signed in.
    static void ShowLeaderboards(const std::string& from);
    // The leaderboard of a level, which is also the key of its best distance in the saved record;
    // an unknown level falls back to the first level's.
    static std::string getLeaderboardIDByLevel(const std::string& generatorName);

    // Reports a reached achievement. True once the service holds it as complete (now or before);
    // false while there is no service or its descriptions have not arrived.
    static bool CompleteChallenge(const AchievementInfo& achievement);
    static bool IsAchievementComplete(const std::string& id);

    // Whether the service's achievement descriptions have arrived; setting it raises
    // OnAchievementsLoaded.
    bool AchievementsLoaded() const { return _achievementsLoaded; }
    void SetAchievementsLoaded(bool loaded);
    Signal<> OnAchievementsLoaded;
    // How many achievements were reported to the service (each once).
    int reportedCount() const { return static_cast<int>(_completed.size()); }

    void OnCreate() override;

private:
    bool _achievementsLoaded = false;
    std::set<std::string, std::less<>> _completed;
};

}  // namespace brisal
