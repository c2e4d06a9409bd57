// The autopilot at the end of a run, on the booted game: it pays for a continue while the bank
// holds the price and it was asked to, otherwise lets the countdown run out, presses through the
// game-over pages to the next screen, and its summary names the coins the run banked.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "bot/AutoplaySession.h"
#include "level/AutopilotRun.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "ship/Player.h"

namespace brisal::testing {
namespace {

class AutoplayEndOfRunTest : public GameTest {
protected:
    void KillAfterFlying(AutopilotRun& run, int carried) {
        ASSERT_TRUE(FramesUntil(
            [&] {
                const Player* s = run.ship();
                return s && !s->isDead && !s->isPaused && !s->isIndestructable;
            },
            20));
        Frames(60);
        run.ship()->m_iCarriedCoins = carried;
        run.ship()->OnDeath("Test");
    }
};

TEST_F(AutoplayEndOfRunTest, TheBotPaysWhileItCanThenWalksThePagesAndNamesTheCoinsBanked) {
    struct Case {
        bool takeContinue;
        int bank;
        int paid;  // continues the bot pays for before the run ends
    };
    for (const Case& c : {Case{true, 750, 1}, Case{false, 750, 0}, Case{true, 749, 0}}) {
        SCOPED_TRACE(::testing::Message() << "continue " << c.takeContinue << ", bank " << c.bank);
        ASSERT_TRUE(Boot());
        SaveDataManager::RemoveCoins(SaveDataManager::GetCoins(), "Test");
        SaveDataManager::AddCoins(c.bank, "Test");
        AutopilotRun run(engine());
        InstallAutoplay(engine(), "generator_0").SetTakeContinue(c.takeContinue);
        ASSERT_TRUE(run.Enter("generator_0"));
        for (int death = 0; death <= c.paid; ++death) KillAfterFlying(run, 9);

        const AutoplaySession* session = engine().GetSystem<AutoplaySession>();
        ASSERT_TRUE(FramesUntil([&] { return session->runOver(); }, 60));
        EXPECT_EQ(ActiveScene(), "FortuneWheel");  // due after every run, and not spun yet
        EXPECT_EQ(SaveDataManager::GetCoins(), c.bank - 750 * c.paid + 9);
        EXPECT_EQ(session->coinsBanked(), 9);
        const std::string summary = session->Summary(engine());
        EXPECT_NE(summary.find(", deaths " + std::to_string(c.paid + 1) + ","), std::string::npos) << summary;
        // Its own piece of the line, wherever later pieces follow it.
        EXPECT_TRUE(summary.ends_with(", coins banked 9") ||
                    summary.find(", coins banked 9,") != std::string::npos)
            << summary;
        EXPECT_FALSE(log_.ContainsSubstring("Autoplay: could not press")) << summary;
        Restart();
    }
}

}  // namespace
}  // namespace brisal::testing
