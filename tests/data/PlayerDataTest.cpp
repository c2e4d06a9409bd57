/*
 * Follows the player's record through launches, purchases, runs and rank-ups. PlayerData loads it
 * from the preferences under player_data and keeps it in memory; purchases, rank-ups and a direct
 * serialize write it back, while the end of a run does not. Many tests therefore change the
 * record, relaunch and look at what survived. The rank table has to be in place before PlayerData
 * starts, because a loaded rank is limited by its size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "data/PlayerData.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/ObjectStore.h"

namespace brisal {
namespace {

using nlohmann::json;

class PlayerDataTest : public testing::CatalogueTest {
protected:
    // Every test begins with one launch already made and nothing stored. A test that needs a
    // stored record writes it and launches again.
    void SetUp() override {
        CatalogueTest::SetUp();
        Start();
    }
    // A launch: the catalogue and rank table first, as at start-up, then the player data.
    void Start() {
        Install({testing::OneLevelShip("a")});
        engine().CreateObject("PlayerData")->AddComponent<PlayerData>();
    }
    void Relaunch() {
        Restart();
        Start();
    }
    // Refers to the record inside the running component, so it has to be fetched again after
    // Relaunch.
    PersistentPlayerData& Record() { return PlayerData::Get()->data; }
    std::optional<json> Stored() { return Records().Read("player_data", StoreTarget::Preferences); }
    void Store(const json& record) {
        ASSERT_TRUE(Records().Write("player_data", record, StoreTarget::Preferences));
    }
};

TEST_F(PlayerDataTest, AFreshRecordHasTheDefaultsAndIsNotStoredYet) {
    const PersistentPlayerData& r = Record();
    EXPECT_EQ(r.totalCoins, 0);
    EXPECT_EQ(r.currentRank, 0);
    EXPECT_EQ(r.totalStars, 0);
    EXPECT_EQ(r.maxMagnets, 3);
    EXPECT_EQ(r.maxMultipliers, 3);
    EXPECT_EQ(r.maxAirstrike, 3);
    EXPECT_EQ(r._totalMagnets, 0);
    EXPECT_EQ(r._totalMultipliers, 0);
    EXPECT_EQ(r.purchasedShips, (std::vector<std::string>{"shipdata_0"}));
    EXPECT_TRUE(r.purchasedLevels.empty());
    // The player always has the magnet and the coin multiplier.
    EXPECT_EQ(r.totalMagnets(), 3);
    EXPECT_EQ(r.totalMultipliers(), 3);
    // Loading does not write the defaults back, so the key stays absent until something stores the
    // record.
    EXPECT_FALSE(Stored().has_value());
    EXPECT_EQ(PlayerData::filename(), "player_data");
}

// The stored charge counters fall by one a run and stop at 0; what the game uses stays at 3.
TEST_F(PlayerDataTest, RunsLowerTheStoredChargesButNeverTheChargesInUse) {
    PlayerData& player = *PlayerData::Get();
    // A purchase sets the counter to 3 and stores the record at once, as the checks on the stored
    // fields show.
    player.purchaseMagnetCoins();
    player.purchaseMultiplierCoins();
    EXPECT_EQ(Record()._totalMagnets, 3);
    EXPECT_EQ(Record()._totalMultipliers, 3);
    EXPECT_EQ((*Stored())["_totalMagnets"], 3);
    EXPECT_EQ((*Stored())["_totalMultipliers"], 3);

    // Three runs use up the three charges; the other three show that the counter does not go below
    // 0.
    const int expected[] = {2, 1, 0, 0, 0, 0};
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        player.OnAfterDeath();
        EXPECT_EQ(Record()._totalMagnets, expected[run]);
        EXPECT_EQ(Record()._totalMultipliers, expected[run]);
        EXPECT_EQ(Record().totalMagnets(), 3);
        EXPECT_EQ(Record().totalMultipliers(), 3);
    }
}

// After a run the lowered counters wait for the record's next write.
TEST_F(PlayerDataTest, ARunIsStoredWithTheNextWriteOnly) {
    PlayerData::Get()->purchaseMagnetCoins();
    PlayerData::Get()->OnAfterDeath();
    EXPECT_EQ((*Stored())["_totalMagnets"], 3);
    Relaunch();
    // The 2 left by the run was only in memory, so the relaunch finds the 3 from the purchase.
    EXPECT_EQ(Record()._totalMagnets, 3);

    PlayerData::Get()->OnAfterDeath();
    // Buying a level writes the whole record, so the counter lowered from 3 to 2 is stored along
    // with it.
    PlayerData::Get()->purchaseLevel("generator_1");
    Relaunch();
    EXPECT_EQ(Record()._totalMagnets, 2);
}

TEST_F(PlayerDataTest, BuyingALevelTwiceListsItTwice) {
    PlayerData& player = *PlayerData::Get();
    EXPECT_FALSE(player.isLevelPurchased("generator_2"));
    player.purchaseLevel("generator_2");
    player.purchaseLevel("generator_2");
    EXPECT_TRUE(player.isLevelPurchased("generator_2"));
    EXPECT_FALSE(player.isLevelPurchased("generator_3"));
    // A purchase appends the name without looking for it in the list. isLevelPurchased asks only
    // whether the name is there, so a repeat does not change its answer.
    EXPECT_EQ(Record().purchasedLevels, (std::vector<std::string>{"generator_2", "generator_2"}));
    Relaunch();
    EXPECT_EQ(Record().purchasedLevels, (std::vector<std::string>{"generator_2", "generator_2"}));
    EXPECT_TRUE(PlayerData::Get()->isLevelPurchased("generator_2"));
}

TEST_F(PlayerDataTest, EveryFieldSurvivesARelaunch) {
    PersistentPlayerData& r = Record();
    r.totalCoins = 11;
    // The fields get values other than their defaults, so one that is not stored shows. The rank
    // cannot be higher than 2 here: the fixture's table has three ranks, and loading would lower
    // it.
    r.currentRank = 2;
    r.totalStars = 13;
    r.maxMagnets = 4;
    r.maxMultipliers = 5;
    r.maxAirstrike = 6;
    r._totalMagnets = 1;
    r._totalMultipliers = 2;
    r.purchasedShips = {"shipdata_0", "shipdata_3"};
    r.purchasedLevels = {"generator_0", "generator_1"};
    PlayerData::Get()->serialize(PlayerData::filename());
    // Taken before the relaunch, because r refers into the component that the restart removes.
    const json written = WriteRecord(r);
    EXPECT_FALSE(Records().Exists("player_data", StoreTarget::File));

    Relaunch();
    EXPECT_EQ(WriteRecord(Record()), written);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// A damaged or hand-edited record: a clear line, and the values that cannot be are made safe.
TEST_F(PlayerDataTest, BadStoredRecordsLoadWithSafeValues) {
    struct Case {
        const char* name;
        json stored;
        std::string logged;  // a line containing this
        int rank, stars, magnets;
    };
    // The damage decides how much is lost. A record that is no object gives way to the defaults,
    // while a field of the wrong type loses only itself, so the 4 stars beside the bad rank still
    // load. Ranks count from 0, so with three ranks a stored 7 becomes 2.
    const Case cases[] = {
        {"not an object", json(42), "record 'player_data' (key 'brisal.record/player_data' in", 0, 0, 0},
        {"a wrong type keeps the rest", json{{"currentRank", "high"}, {"totalStars", 4}},
         "player_data (saved record): /currentRank: expected an integer, got a string", 0, 4, 0},
        {"negative stars", json{{"totalStars", -9}, {"currentRank", 1}},
         "player_data: totalStars was -9; it is 0 now", 1, 0, 0},
        {"negative counter", json{{"_totalMagnets", -2}}, "player_data: _totalMagnets was -2; it is 0 now", 0,
         0, 0},
        {"a rank past the table (three ranks)", json{{"currentRank", 7}, {"totalStars", 3}},
         "player_data: currentRank 7 is past the last rank; it is 2 now", 2, 3, 0},
        {"a negative rank", json{{"currentRank", -1}}, "player_data: currentRank was -1; it is 0 now", 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        // Without this, a line logged for an earlier case could satisfy the check of this one.
        log_.Clear();
        Relaunch();
        EXPECT_TRUE(log_.ContainsSubstring(c.logged)) << c.logged;
        EXPECT_EQ(Record().currentRank, c.rank);
        EXPECT_EQ(Record().totalStars, c.stars);
        EXPECT_EQ(Record()._totalMagnets, c.magnets);
        // None of the cases stores this field, so it must come out with its default.
        EXPECT_EQ(Record().maxMagnets, 3);
        EXPECT_EQ(Record().totalMagnets(), 3);
    }
}

TEST_F(PlayerDataTest, ASecondPlayerDataRemovesItself) {
    PlayerData* first = PlayerData::Get();
    Object* second = engine().CreateObject("PlayerData 2");
    second->AddComponent<PlayerData>();
    Frames(1);
    EXPECT_EQ(PlayerData::Get(), first);
    // The whole extra object goes, not just its component; the frame before gives the removal time
    // to happen.
    EXPECT_EQ(FindObject("PlayerData 2"), nullptr);
}

// The fixture's rank table: rank 1 needs 5 stars, rank 2 needs 8, rank 3 is the last.
TEST_F(PlayerDataTest, RankUpGainsOneRankAtATimeAndCarriesTheStarsOver) {
    struct Step {
        int starsAdded;
        bool rankedUp;
        int rank, stars;
    };
    // The steps build on each other, so their order matters. At the last rank stars still add up,
    // 19 + 50 = 69, but nothing is paid.
    const Step steps[] = {
        {12, true, 1, 7},   // 12 - 5
        {0, false, 1, 7},   // 7 < 8
        {20, true, 2, 19},  // 27 - 8: one rank per call
        {0, false, 2, 19},  // the last rank
        {50, false, 2, 69},
    };
    int rankUps = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.starsAdded);
        Record().addStars(s.starsAdded);
        log_.Clear();
        EXPECT_EQ(Record().PerformRankUpIfPossible(), s.rankedUp);
        EXPECT_EQ(Record().currentRank, s.rank);
        EXPECT_EQ(Record().totalStars, s.stars);
        rankUps += s.rankedUp;
        EXPECT_EQ(Achievements().rankUp.Value(), rankUps);
        EXPECT_EQ(log_.Contains("Event: OnRankUp"), s.rankedUp);
        // A rank-up stores the record itself; the other steps promise no write, so the store is
        // looked at only here.
        if (s.rankedUp) {
            EXPECT_EQ((*Stored())["currentRank"], s.rank);
        }
    }
    // Ranks count from 0 and the pictures from 1, so rank 14 uses picture 15.
    EXPECT_EQ(PersistentPlayerData::getRankSprite(0), "Ranks/1");
    EXPECT_EQ(PersistentPlayerData::getRankSprite(14), "Ranks/15");
}

TEST_F(PlayerDataTest, NoRankUpWithoutARankTable) {
    // The frame that follows completes the removal. The 100 stars would easily pay the 5 for the
    // first step, so only the absent table can stop the rank-up, and the stars must stay
    // untouched.
    Destroy(GameDataManager::Get());
    Frames(1);
    Record().addStars(100);
    EXPECT_FALSE(Record().PerformRankUpIfPossible());
    EXPECT_EQ(Record().currentRank, 0);
    EXPECT_EQ(Record().totalStars, 100);
}

}  // namespace
}  // namespace brisal
