#pragma once
// The leaderboard and achievement screens of the games service on this platform, drawn by the
// game: opened over the current screen from the hangar's, pre-game's and main menu's buttons
// (through GameCenter::ShowLeaderboards / ShowAchievements), closed with its close control or the
// back key. The leaderboard shows a tab per level with its ten best runs; the achievement list
// shows each achievement's progress, completed ones with a star.

#include <string>
#include <vector>

#include "goals/GameCenter.h"
#include "platform/engine/Component.h"

namespace brisal {

class GamesServiceUI : public Component {
public:
    static constexpr const char* kTemplate = "UI/GamesServiceScreen";
    static constexpr int kRows = 11;

    // Registers the screens as GameCenter's opener (once per engine, at start-up).
    static void Install();
    // Opens the screen over the current one; false when it cannot be made. One at a time.
    static bool Open(GameCenter::Screen screen, const std::string& from);
    static GamesServiceUI* Current();

    GameCenter::Screen screen() const { return screen_; }
    const std::string& board() const { return board_; }
    void ShowBoard(const std::string& leaderboard);
    void Close();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowScores(bool ok, const std::vector<LeaderboardEntry>& list);
    void ShowAchievementList();
    void SetRow(int i, const std::string& left, const std::string& right, bool badge);

    GameCenter::Screen screen_ = GameCenter::Screen::Leaderboards;
    std::string from_;
    std::string board_;
    int request_ = 0;  // which board's answer is awaited; older ones are ignored
    bool closing_ = false;
};

void RegisterGamesServiceType();

}  // namespace brisal
