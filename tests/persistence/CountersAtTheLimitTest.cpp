// Every number that grows with play, already at the largest value it can hold, grown once more:
// it stays there (UBSan would stop the test on a wrap), and what is stored says the same.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "SaveFixture.h"
#include "goals/AchievementStat.h"
#include "persistence/PlayerStat.h"
#include "platform/engine/Saturating.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"

namespace brisal::testing {
namespace {

// Pushes counters at or next to INT_MAX through the game's own calls and checks that they stop
// there. Each row fills a counter, grows it, lets one frame write the save and reads the result
// back from the manager, the stored record, the preferences or the live ship. The rows run in
// order on one engine and one save manager, so the ship is destroyed between them, while coins and
// games played keep their limit for the last two checks. The lifetime counters are tested on bare
// objects, without an engine.
static_assert(SaturatingAdd(INT_MAX, 1) == INT_MAX);
static_assert(SaturatingAdd(INT_MIN, -1) == INT_MIN);
static_assert(SaturatingAdd(INT_MAX, -1) == INT_MAX - 1);
// INT_MAX / 2 + 1 is 1073741824, which doubles to 2147483648, one past INT_MAX. INT_MIN / 2 - 1
// doubles to two below INT_MIN.
static_assert(SaturatingMultiply(INT_MAX / 2 + 1, 2) == INT_MAX);
static_assert(SaturatingMultiply(INT_MIN / 2 - 1, 2) == INT_MIN);

class CountersAtTheLimitTest : public SaveTest {
public:
    using SaveTest::Record;
    using SaveTest::StoredRecord;

    void SetUp() override {
        SaveTest::SetUp();
        UseCatalogue({"A"});
        ASSERT_TRUE(StartManager());
    }
    // The frame runs before the ship is returned, so a carried count written by a row comes after
    // the run's set-up and is not reset by it.
    Player* MakeShip() {
        Object* ship = engine().CreateObject("Ship");
        ship->SetTag("Player");
        engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
        Player* player = ship->AddComponent<Player>();
        Frames(1);  // started: its run's counters are set up
        return player;
    }
};

TEST_F(CountersAtTheLimitTest, EachCounterStaysAtItsLimit) {
    struct Case {
        const char* name;
        std::function<void(CountersAtTheLimitTest&)> fill;  // sets the counter to INT_MAX
        std::function<void(CountersAtTheLimitTest&)> grow;  // what play does to it
        std::function<int(CountersAtTheLimitTest&)> read;
    };
    // Three rows start below the limit so that the growth itself crosses it: INT_MAX - 1 plus 5,
    // INT_MAX - 2 plus 10, and INT_MAX / 2 + 7, which is 1073741830 and would double to
    // 2147483660.
    const Case cases[] = {
        {"GamesPlayed", [](auto& t) { t.Record()._numGamesPlayed = INT_MAX; },
         [](auto&) { SaveDataManager::IncrementGamesPlayed(); },
         [](auto&) { return SaveDataManager::GetNumGamesPlayed(); }},
        {"GamesSinceTheLastAutomaticAdvert", [](auto& t) { t.Record().NumGamesSinceAutoAd = INT_MAX; },
         [](auto&) { SaveDataManager::OnGameOver(); },
         [](auto& t) { return t.StoredRecord()->value("NumGamesSinceAutoAd", 0); }},
        {"BankedCoins", [](auto&) { SaveDataManager::SetInitialCoins(INT_MAX - 1); },
         [](auto&) { SaveDataManager::AddCoins(5, "Collected"); },
         [](auto&) { return SaveDataManager::GetCoins(); }},
        {"PlaysSinceTheFortuneWheel", [](auto&) { Prefs().SetInt("playsSinceFortuneWheel", INT_MAX); },
         [](auto& t) { t.MakeShip()->OnAfterDeath(); },
         [](auto&) { return Prefs().GetInt("playsSinceFortuneWheel"); }},
        {"CarriedCoinsAdded", [](auto& t) { t.MakeShip()->m_iCarriedCoins = INT_MAX - 2; },
         [](auto&) { Player::UserPlayer()->AddCarriedCoins(10, "Coin"); },
         [](auto&) { return Player::UserPlayer()->m_iCarriedCoins; }},
        {"CarriedCoinsDoubled", [](auto& t) { t.MakeShip()->m_iCarriedCoins = INT_MAX / 2 + 7; },
         [](auto&) { Player::UserPlayer()->DoubleCarriedCoins(); },
         [](auto&) { return Player::UserPlayer()->m_iCarriedCoins; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill(*this);
        c.grow(*this);
        Frames(1);  // the requested save is written
        EXPECT_EQ(c.read(*this), INT_MAX);
        // Two rows find their ship through Player::UserPlayer(), so a ship left by an earlier row
        // must be gone before the next one is made.
        for (const auto& o : engine().objects())
            if (o->name() == "Ship") engine().Destroy(o.get());
        Frames(1);
    }
    // The fallback is 0, so a field absent from the stored record fails here too.
    EXPECT_EQ(StoredRecord()->value("m_iCoins", 0), INT_MAX);
    EXPECT_EQ(StoredRecord()->value("_numGamesPlayed", 0), INT_MAX);
}

// One counter starts a step below the limit and is pushed past it, the other starts on it.
TEST(CountersAtTheLimit, LifetimeStatsStayAtTheirLimit) {
    PlayerStat stat;
    stat._val = INT_MAX - 1;
    stat.Add(5);
    EXPECT_EQ(stat.Value(), INT_MAX);
    AchievementStat achievement;
    achievement._val = INT_MAX;
    achievement.Add(1);
    EXPECT_EQ(achievement.Value(), INT_MAX);
}

}  // namespace
}  // namespace brisal::testing
