// --autoplay-loop on the booted game: from the main menu the bot goes through the hangar (buying),
// the pre-game screen, the run and the post-game back to the hangar, run after run. The ship is
// shot down soon after each start so the test stays short. The Loop line adds up, and what was
// bought and banked is still there after a restart.

#include <gtest/gtest.h>

#include <regex>

#include "GameFixture.h"
#include "bot/AutoplaySession.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "rewards/DailyRewardsUI.h"
#include "ship/Player.h"

namespace brisal::testing {
namespace {

constexpr float kStep = 0.05f;

struct LoopLine {
    long long runs = -1, upgrades = -1, ships = -1, levels = -1, spent = -1, banked = -1, from = -1, to = -1;
    long long dailyRewards = -1, wheelCoins = -1;
};

LoopLine ReadLoopLine(const std::string& line) {
    static const std::regex form(
        R"(Loop: runs (\d+), upgrades bought (\d+), ships unlocked (\d+), levels unlocked (\d+), coins spent )"
        R"((\d+), coins banked (\d+), bank (\d+) -> (\d+), daily rewards (\d+), wheel coins (\d+))");
    std::smatch m;
    LoopLine l;
    if (!std::regex_match(line, m, form)) return l;
    l = {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5]),
         std::stoll(m[6]), std::stoll(m[7]), std::stoll(m[8]), std::stoll(m[9]), std::stoll(m[10])};
    return l;
}

TEST_F(GameTest, TheLoopPlaysItsRunsThroughTheScreensBuysBetweenThemAndItsLineAddsUp) {
    struct Case {
        bool takeContinue;
        int bank;
        int dailyRewards;  // the second loop starts on the same simulated clock: day 1 is taken
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 2000, 0}}) {
        SCOPED_TRACE(::testing::Message() << "continue " << c.takeContinue << ", bank " << c.bank);
        ASSERT_TRUE(Boot());
        SaveDataManager::RemoveCoins(SaveDataManager::GetCoins(), "Test");
        SaveDataManager::AddCoins(c.bank, "Test");
        std::vector<std::string> lines;
        AutoplaySession& session = InstallAutoplay(engine(), "");
        session.SetTakeContinue(c.takeContinue);
        session.SetLoopRuns(3, [&](const std::string& line) { lines.push_back(line); });

        // Each life ends a second after the ship is in control, with some coins on board.
        double aliveFor = 0;
        for (int frame = 0; frame < 40000 && !engine().QuitRequested(); ++frame) {
            Frames(1, kStep);
            Player* ship = Player::UserPlayer();
            const bool flying = ship && !ship->isDead && !ship->isPaused && !ship->isIndestructable;
            aliveFor = flying ? aliveFor + kStep : 0;
            if (aliveFor > 1.0) {
                ship->m_iCarriedCoins = 140;
                ship->OnDeath("Test");
                aliveFor = 0;
            }
        }
        ASSERT_TRUE(engine().QuitRequested());
        EXPECT_FALSE(log_.ContainsSubstring("Autoplay: could not press"));
        EXPECT_FALSE(log_.ContainsSubstring("Autoplay: stuck"));
        ASSERT_EQ(lines.size(), 3u);
        for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("Autoplay: level ")) << line;
        EXPECT_EQ(session.runsFinished(), 3);

        const std::string loop = session.LoopSummary();
        const LoopLine l = ReadLoopLine(loop);
        ASSERT_EQ(l.runs, 3) << loop;
        EXPECT_EQ(l.from, c.bank) << loop;
        // The first visit to the hangar claims day 1; every run after the first passes the wheel.
        EXPECT_EQ(l.dailyRewards, c.dailyRewards) << loop;
        EXPECT_GT(l.wheelCoins, 0) << loop;
        EXPECT_EQ(l.from + l.banked + l.wheelCoins + DailyRewardsUI::CoinsThisLaunch() - l.spent, l.to)
            << loop;
        EXPECT_EQ(l.to, SaveDataManager::GetCoins()) << loop;
        EXPECT_GT(l.banked, 0) << loop;
        EXPECT_GT(l.upgrades + l.ships + l.levels, 0) << loop;

        Restart();
        ASSERT_TRUE(Boot());
        EXPECT_EQ(SaveDataManager::GetCoins(), l.to);
        Restart();
    }
}

}  // namespace
}  // namespace brisal::testing
