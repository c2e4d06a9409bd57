#pragma once
// The leaderboards and achievements service (on "Game Dependencies"): signs the player in at
// start, reports every run's distance to its level's leaderboard, reports achievements as they
// complete, re-sends the stored best distances after each sign-in and opens the leaderboard and
// achievement screens. The service behind it is a GamesService (none: never signed in, and
// scores wait). Answers arrive on the main thread from the component's frame.
//
// Scores reported while signed out are kept (the best per leaderboard) and sent after sign-in;
// achievements completed before the service's descriptions arrived are kept and reported when
// they do.
//
// The game's achievement records report each reached achievement once (CompleteChallenge with
// the record): the manager keeps the ones it took and skips them from then on. Records reached
// while the manager does not take reports (AchievementsLoaded false) are not taken; listeners hear
// OnAchievementsLoaded and report again then.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "goals/AchievementInfo.h"
#include "goals/GamesService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace brisal {

class GameCenter : public Component {
public:
    static constexpr const char* leaderboard_woods = "leaderboard_woods";
    static constexpr const char* leaderboard_desert = "leaderboard_desert";
    static constexpr const char* leaderboard_forest = "leaderboard_forest";
    static constexpr const char* leaderboard_city = "not_supported";
    static constexpr const char* leaderboard_alien = "leaderboard_alien";
    static constexpr int maxActiveChallenges = 3;

    // Which of the game's own screens to open, and from where (filled in by the screens' folder).
    enum class Screen { Leaderboards, Achievements };
    using ScreenOpener = std::function<void(Screen screen, const std::string& from)>;

    static GameCenter* Get();
    static bool Initialised() { return Get() != nullptr; }
    // The service managers made later in this process use (the game's start-up sets it).
    static void SetDefaultService(std::shared_ptr<GamesService> service);
    // Questions of higher folders: re-send every stored best distance; the active ship's name.
    static void SetHighscoreResender(std::function<void()> resend);
    static void SetShipNameQuery(std::function<std::string()> shipName);
    static void SetScreenOpener(ScreenOpener opener);

    static void ReportScore(std::int64_t score, const std::string& leaderboardId);
    // Reports one achievement complete, by its service identifier.
    static void CompleteChallenge(const std::string& achievementId);
    // Reports a reached achievement record under its service identifier (`_androidID`). True once
    // this manager took it (now or before); false without a manager or while it takes no reports.
    static bool CompleteChallenge(const AchievementInfo& achievement);
    static bool IsAchievementComplete(const std::string& id);
    // Whether reports are taken; setting it raises OnAchievementsLoaded.
    bool AchievementsLoaded() const { return achievementsLoaded_; }
    void SetAchievementsLoaded(bool loaded);
    Signal<> OnAchievementsLoaded;
    // How many achievement records were reported (each once).
    int reportedCount() const { return static_cast<int>(reportedRecords_.size()); }
    // Signed in to the games service: the leaderboard buttons show only then.
    static bool Authenticated();
    // Open the game's leaderboard or achievement screen; refused (logged) while not signed in.
    static void ShowLeaderboards(const std::string& from);
    static void ShowAchievements(const std::string& from);
    // The best score of a leaderboard; callback runs later, and only when there is one.
    static void LoadHighScore(const std::string& leaderboardId, std::function<void(std::int64_t)> callback);
    // A leaderboard's best runs, best first; done runs later (with false when it could not load).
    static void LoadScores(const std::string& leaderboardId,
                           std::function<void(bool, std::vector<LeaderboardEntry>)> done);
    // Erasing the saved game leaves the service alone.
    static void Reset() {}
    // The leaderboard of a level, which is also the key of its best distance in the saved record;
    // an unknown level falls back to the first level's.
    static std::string getLeaderboardIDByLevel(const std::string& generatorName);

    const std::map<std::string, AchievementDescription>& allAchievements() const { return allAchievements_; }
    // The player's progress by id; nothing once this game reported it complete.
    const std::map<std::string, std::optional<double>>& completedAchievements() const {
        return completedAchievements_;
    }

    std::function<void()> achievementsDelegate, descriptionsDelegate, authDelegate;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnSignIn(bool ok);
    void OnDescriptions(std::vector<AchievementDescription> list);
    void OnAchievements(std::vector<AchievementProgress> list);
    void Send(const std::string& board, const LeaderboardEntry& entry);
    void Report(const std::string& id);

    std::shared_ptr<GamesService> service_;
    bool signedIn_ = false;
    bool descriptionsLoaded_ = false;
    std::map<std::string, AchievementDescription> allAchievements_;
    std::map<std::string, std::optional<double>> completedAchievements_;
    std::map<std::string, LeaderboardEntry> waitingScores_;  // best per leaderboard, while signed out
    std::set<std::string> waitingAchievements_;              // completed before the descriptions came
    bool achievementsLoaded_ = false;
    std::set<std::string, std::less<>> reportedRecords_;  // the records' own ids
};

}  // namespace brisal
