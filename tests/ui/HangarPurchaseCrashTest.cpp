// A player buying upgrades or levels is killed (kill -9) at a random instant, again and again: at
// the next start every purchase is whole or absent. The coins spent always equal the prices of
// exactly what is owned; never coins taken for nothing, never an upgrade or a level without its
// coins.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "persistence/ShipSaveData.h"
#include "ui/HangarUI.h"
#include "ui/PreGameUI.h"

namespace brisal::testing {
namespace {

constexpr int kStartCoins = 100000;

class HangarPurchaseCrashTest : public GameTest {
protected:
    int ready_[2] = {-1, -1};

    // A buyer in a child process: fork() returns in both; the child says when it is about to buy,
    // so a busy machine's slow start does not eat the time before the kill.
    pid_t StartBuyer() {
        if (pipe(ready_) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(ready_[0]);
        } else {
            close(ready_[1]);
        }
        return child;
    }
    void BuyingNow() {
        const char byte = 1;
        if (write(ready_[1], &byte, 1) != 1) _exit(4);
    }
    // Waits for the child to start buying, then a random while; kills the child and reaps it.
    void KillSoon(pid_t child, std::mt19937& rng) {
        char byte = 0;
        const bool started = read(ready_[0], &byte, 1) == 1;
        close(ready_[0]);
        if (!started) ADD_FAILURE() << "the buyer never started";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
};

// Coins for the first `levels` levels of a line.
int PriceOfLevels(const std::vector<int>& costs, int levels) {
    int sum = 0;
    for (int i = 0; i < levels && i < int(costs.size()); ++i) sum += costs[size_t(i)];
    return sum;
}

TEST_F(HangarPurchaseCrashTest, AKilledPurchaseIsWholeOrAbsent) {
    // The prices of each level, read once from the catalogue the game ships.
    ASSERT_TRUE(Boot());
    std::vector<int> shieldCosts, slowCosts;
    {
        auto ship = SaveDataManager::GetActiveShipData();
        ASSERT_TRUE(ship);
        for (const auto& level : ship->m_xData().m_xShieldStatData)
            shieldCosts.push_back(level.m_iUpgradeCost);
        for (const auto& level : ship->m_xData().m_xSlowMotionStatData)
            slowCosts.push_back(level.m_iUpgradeCost);
    }
    SaveDataManager::SetInitialCoins(kStartCoins);
    SaveDataManager::Get()->Save();
    std::mt19937 rng(7);
    int sawBought = 0, sawNone = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = StartBuyer();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The buyer: a fresh launch over the same data that buys whatever it can, a frame apart.
            Restart();
            if (!Boot()) _exit(2);
            engine().scenes().LoadScene("Hangar");
            Frames(2);
            HangarUI* hangar = HangarUI::Current();
            if (!hangar || !hangar->shownShip()) _exit(3);
            BuyingNow();
            for (int i = 0; i < 400; ++i) {
                ShipDataWrapper& ship = *hangar->shownShip();
                if (!hangar->PurchaseRow("Shield", ship.GetShieldUpgradeCost()))
                    hangar->PurchaseRow("SlowMo", ship.GetSlowMotionUpgradeCost());
                Frames(1);
            }
            _exit(0);
        }
        KillSoon(child, rng);

        Restart();
        ASSERT_TRUE(Boot());
        auto ship = SaveDataManager::GetActiveShipData();
        ASSERT_TRUE(ship);
        const ShipSaveData& save = ship->m_xSaveData();
        const int spent = PriceOfLevels(shieldCosts, save.m_iShieldUpgradeLevel) +
                          PriceOfLevels(slowCosts, save.m_iSlowMotionUpgradeLevel);
        EXPECT_EQ(SaveDataManager::GetCoins(), kStartCoins - spent)
            << "shield level " << save.m_iShieldUpgradeLevel << ", slow motion level "
            << save.m_iSlowMotionUpgradeLevel;
        (spent > 0 ? sawBought : sawNone)++;
        // Back to the start for the next round.
        ship->m_xSaveData().m_iShieldUpgradeLevel = 0;
        ship->m_xSaveData().m_iSlowMotionUpgradeLevel = 0;
        SaveDataManager::SetInitialCoins(kStartCoins);
        SaveDataManager::Get()->Save();
    }
    EXPECT_GT(sawBought, 0) << "some kills came after a purchase was saved";
}

// The one instant the random kills rarely hit: after the coins and the level are saved, before the
// player record's own write. The next start finishes the purchase.
TEST_F(HangarPurchaseCrashTest, ALevelPurchaseCutBetweenItsTwoWritesIsFinishedAtTheNextStart) {
    ASSERT_TRUE(Boot());
    SaveDataManager::SetInitialCoins(5000);
    ASSERT_TRUE(SaveDataManager::PurchaseLevel("generator_1", 700));
    EXPECT_FALSE(SaveDataManager::PurchaseLevel("generator_1", 700)) << "owned already";
    PlayerData* player = PlayerData::Get();
    std::erase(player->data.purchasedLevels, "generator_1");
    player->serialize(PlayerData::filename());

    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(PlayerData::Get()->isLevelPurchased("generator_1"));
    EXPECT_EQ(SaveDataManager::GetCoins(), 4300);
    EXPECT_FALSE(SaveDataManager::PurchaseLevel("generator_1", 700));
    EXPECT_EQ(SaveDataManager::GetCoins(), 4300) << "paid once";
}

TEST_F(HangarPurchaseCrashTest, AKilledLevelPurchaseIsWholeOrAbsent) {
    ASSERT_TRUE(Boot());
    engine().scenes().LoadScene("PreGame");
    Frames(2);
    ASSERT_NE(PreGameUI::Current(), nullptr);
    const std::vector<LevelSettings> levels = PreGameUI::Current()->m_axLevelData;
    ASSERT_GE(levels.size(), 2u);
    std::mt19937 rng(11);
    int sawBought = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        SaveDataManager::EraseAllSavedData();
        SaveDataManager::SetInitialCoins(kStartCoins);
        SaveDataManager::Get()->Save();
        const pid_t child = StartBuyer();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The buyer: a fresh launch that buys the levels one after another, frames apart.
            Restart();
            if (!Boot()) _exit(2);
            engine().scenes().LoadScene("PreGame");
            Frames(2);
            PreGameUI* screen = PreGameUI::Current();
            if (!screen) _exit(3);
            BuyingNow();
            for (size_t i = 1; i < levels.size(); ++i) {
                screen->OnLevelChangeButtonClicked(+1);
                screen->OnPurchaseLevelConfirmed(levels[i].unlockPrice);
                Frames(int(i) * 3);
            }
            for (;;) Frames(1);
        }
        KillSoon(child, rng);

        Restart();
        ASSERT_TRUE(Boot());
        int spent = 0;
        for (size_t i = 1; i < levels.size(); ++i)
            if (PlayerData::Get()->isLevelPurchased(levels[i].generatorName)) spent += levels[i].unlockPrice;
        EXPECT_EQ(SaveDataManager::GetCoins(), kStartCoins - spent);
        sawBought += spent > 0;
    }
    EXPECT_GT(sawBought, 0) << "some kills came after a level was saved";
}

}  // namespace
}  // namespace brisal::testing
