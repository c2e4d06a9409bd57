#pragma once
// The leaderboards and achievements service (on "Game Dependencies"). For now the single instance
// and the score report; the goals module connects it to the games service.

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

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

    void OnCreate() override;
};

}  // namespace brisal
