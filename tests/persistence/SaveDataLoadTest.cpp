// Loading the saved game: the first start, the ship entries checked against the catalogue, and an
// active ship the catalogue no longer lists.

#include <gtest/gtest.h>

#include "SaveFixture.h"

namespace brisal {
namespace {

using nlohmann::json;

// Drives the load of the saved game through its outcomes: nothing stored, a record that fits, and
// records that disagree with the ship catalogue. A test that needs a catalogue or a stored record
// sets it up before starting the manager, because the manager loads as soon as it is created.
// Results are read from the live record and its getters, the captured log and the preference
// store. A reset writes at once, but a replaced active ship only requests a save, so a frame must
// run before the store shows it.
class SaveDataLoadTest : public testing::SaveTest {};

TEST_F(SaveDataLoadTest, FirstStartResetsWritesAtOnceAndMakesTheFirstShipActiveAndUnlocked) {
    // The disabled ship sits second, so for B and C the place in the whole catalogue differs from
    // the place among the enabled ships.
    UseShips(std::vector<testing::TestShip>{{"A"}, {"off", false}, {"B"}, {"C"}});
    ASSERT_FALSE(StoredRecord());
    StartManager();

    const char* lines[] = {"SaveDataManager::Load", "SaveDataManager::ResetToDefaults",
                           "Reseting Save Data to defaults...", "SaveDataManager::Save"};
    // Matches the four lines as an ordered subsequence: other log lines may come between them, but
    // the count reaches four only if they appear in this order. The bound is tested first so that
    // lines[at] is not read past the end.
    size_t at = 0;
    for (const LogLine& l : log_.Lines())
        if (at < std::size(lines) && l.text == lines[at]) ++at;
    EXPECT_EQ(at, std::size(lines));
    EXPECT_EQ(SavesSoFar(), 1);
    EXPECT_FALSE(SaveDataManager::Get()->m_bSaveRequested);

    // Written before any frame has run.
    const std::optional<json> stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["m_selectedShipID"], "A");
    EXPECT_EQ((*stored)["m_iCoins"], 0);
    EXPECT_EQ((*stored)["_lastAppVersion"], BRISAL_VERSION);

    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "A");
    ASSERT_EQ(Record().m_xShipData.size(), 3u);  // the disabled ship has no entry
    struct Expect {
        const char* id;
        bool unlocked;
        int madeFrom;  // place in the whole catalogue
    };
    // B stands at place 2, so it must start with bombs {3, 3, 3} and missiles {4, 4, 4}. Counting
    // only enabled ships would put it at place 1 and give {2, 2, 2} and {3, 3, 3}.
    for (const Expect& e : {Expect{"A", true, 0}, Expect{"B", false, 2}, Expect{"C", false, 3}}) {
        const ShipSaveData& entry = Record().m_xShipData.at(e.id);
        EXPECT_EQ(entry.m_bUnlocked, e.unlocked) << e.id;
        EXPECT_EQ(entry.m_aiBombs, InitialBombs(e.madeFrom)) << e.id;
        EXPECT_EQ(entry.m_aiMissiles, InitialMissiles(e.madeFrom)) << e.id;
        EXPECT_EQ(entry.m_iShieldUpgradeLevel, 0) << e.id;
    }
    EXPECT_TRUE(SaveDataManager::IsMusicEnabled());
    EXPECT_TRUE(SaveDataManager::IsSFXEnabled());
    EXPECT_EQ(SaveDataManager::GetNumGamesPlayed(), 0);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(SaveDataLoadTest, AStoredRecordIsReadWholeAndNotWrittenBack) {
    // The catalogue lists exactly the ships of the stored record, so the load has no entry to add
    // or drop.
    UseCatalogue({"A", "B"});
    StoreRecord(PlayedRecord());
    StartManager();
    // The frames give a pending save request the chance to write, so the zero below rules out a
    // delayed write as well as an immediate one.
    Frames(2);

    EXPECT_EQ(SavesSoFar(), 0);
    EXPECT_TRUE(log_.Contains("Animals Rescued Count: 2"));
    EXPECT_TRUE(log_.Contains("Loaded Active Ship ID: A"));
    EXPECT_EQ(SaveDataManager::GetCoins(), 640);
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "A");
    EXPECT_TRUE(Record().m_xShipData.at("A").m_bUnlocked);
    EXPECT_EQ(Record().m_xShipData.at("A").m_iShieldUpgradeLevel, 1);
    EXPECT_EQ(Record().m_xShipData.at("A").m_iAirstrikes, 2);
    EXPECT_FALSE(Record().m_xShipData.at("B").m_bUnlocked);
    EXPECT_EQ(SaveDataManager::GetLastTutorialID(), "tutorial_2");
    // The stored value is the opposite of what a reset gives, so a default left in place would
    // show here.
    EXPECT_FALSE(SaveDataManager::IsMusicEnabled());
    EXPECT_EQ(SaveDataManager::NumGamesSinceAutoAd(), 3);
    EXPECT_EQ(SaveDataManager::LastAutoAdTime().Seconds(), 63900000000);
    EXPECT_EQ(SaveDataManager::GetLastAdTime("OnDeath").Seconds(), 63900000100);
    EXPECT_TRUE(SaveDataManager::GetAnimalRescued("cow"));
    EXPECT_TRUE(SaveDataManager::GetAnimalRescued("dog"));
    EXPECT_EQ(SaveDataManager::GetNumGamesPlayed(), 12);
    EXPECT_EQ(SaveDataManager::LastPlayedLevelID(), "generator_1");
    EXPECT_EQ(SaveDataManager::GetHighscore("generator_0"), 1500);
    EXPECT_EQ(SaveDataManager::GetLastRateAppRequest(), DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(SaveDataLoadTest, AShipNewToTheCatalogueGainsAnEntryAndOneThatLeftItIsDropped) {
    // "B" was taken out of the catalogue, "off" disabled; "N" is new since the record was written.
    json record = PlayedRecord();
    // A disabled ship with an entry of its own shows that being disabled drops the entry just as
    // leaving the catalogue does.
    record["m_xShipData"]["off"] = record["m_xShipData"]["B"];
    UseShips(std::vector<testing::TestShip>{{"A"}, {"N"}, {"off", false}});
    StoreRecord(record);
    StartManager();

    EXPECT_TRUE(log_.Contains("SaveData::ValidateShipData added ship with ID N"));
    EXPECT_TRUE(log_.Contains("Failed to find ship with id: B"));
    EXPECT_TRUE(log_.Contains("SaveData::ValidateShipData removed ship with ID B"));
    EXPECT_TRUE(log_.Contains("SaveData::ValidateShipData removed ship with ID off"));
    // Three stored entries (A, B, off) lose two and gain N, which leaves A and N.
    ASSERT_EQ(Record().m_xShipData.size(), 2u);
    const ShipSaveData& added = Record().m_xShipData.at("N");
    EXPECT_FALSE(added.m_bUnlocked);
    // N is at place 1 of the new catalogue, so it gets bombs {2, 2, 2} and missiles {3, 3, 3}, and
    // it starts locked.
    EXPECT_EQ(added.m_aiBombs, InitialBombs(1));
    EXPECT_EQ(added.m_aiMissiles, InitialMissiles(1));
    // What the player owns of the ships that stay is untouched.
    EXPECT_EQ(Record().m_xShipData.at("A").m_iShieldUpgradeLevel, 1);
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "A");
    EXPECT_EQ(SaveDataManager::GetCoins(), 640);
}

// The active ship left the catalogue: the error stays in the log, and the player flies the first
// ship they own (the first ship, given to them, when they own none).
TEST_F(SaveDataLoadTest, AnActiveShipTheCatalogueNoLongerListsIsReplacedAndSaved) {
    struct Case {
        const char* name;
        const char* activeId;
        std::vector<std::string> unlocked;
        const char* expected;
    };
    // The last case stores an empty active id, which takes the same path as an id that names no
    // ship.
    const Case cases[] = {
        {"first owned ship", "gone", {"B", "C"}, "B"},
        {"owns only the first", "gone", {"A"}, "A"},
        {"owns none", "gone", {}, "A"},
        {"no active id", "", {"C"}, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the preference store outlive a restart, so both are emptied too; otherwise
        // the save count and the record of the previous case would leak into this one.
        Restart();
        log_.Clear();
        Records().RemoveAll();
        UseCatalogue({"A", "B", "C"});
        json record = PlayedRecord();
        record["m_selectedShipID"] = c.activeId;
        // The departed ship keeps an entry in the stored record, so its removal and the
        // replacement of the active ship happen in the same load.
        record["m_xShipData"]["gone"] = record["m_xShipData"]["A"];
        record["m_xShipData"]["C"] = record["m_xShipData"]["B"];
        // The binding refers to the entries inside the record, so the assignment changes the
        // record itself. "gone" is in none of the lists and therefore ends up locked.
        for (auto& [id, entry] : record["m_xShipData"].items())
            entry["m_bUnlocked"] = std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end();
        StoreRecord(record);
        StartManager();

        EXPECT_TRUE(log_.Contains(fmt::format("Loaded Active Ship ID: {}", c.activeId)));
        EXPECT_TRUE(log_.Contains(fmt::format("Can't get ship from id: {} 3", c.activeId)));
        EXPECT_EQ(SaveDataManager::GetActiveShipID(), c.expected);
        // This matters most in the "owns none" case, where A was stored locked and has to be
        // unlocked to become the active ship.
        EXPECT_TRUE(Record().m_xShipData.at(c.expected).m_bUnlocked);
        for (const std::string& id : c.unlocked)
            if (id != "gone") {
                EXPECT_TRUE(Record().m_xShipData.at(id).m_bUnlocked) << id;
            }
        // The replacement has only been requested to be saved at this point; the single frame that
        // follows performs the one write.
        ASSERT_TRUE(SaveDataManager::Get()->m_bSaveRequested);
        Frames(1);
        EXPECT_EQ(SavesSoFar(), 1);
        EXPECT_EQ((*StoredRecord())["m_selectedShipID"], c.expected);
        EXPECT_EQ(SaveDataManager::GetActiveShipData()->m_xData().m_id, c.expected);
    }
}

TEST_F(SaveDataLoadTest, AnActiveIdSetDuringPlayThatNamesNoShipIsReplacedWhenTheShipIsAskedFor) {
    UseCatalogue({"A", "B"});
    StoreRecord(PlayedRecord());
    StartManager();
    // The setter takes the id without checking it against the catalogue. The check comes when the
    // ship is asked for.
    SaveDataManager::SetActiveShipID("missing");
    log_.Clear();

    // This getter also repairs: it logs the bad id, makes the first owned ship active and requests
    // a save, so calling it can change the record.
    std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData();
    EXPECT_TRUE(log_.Contains("Can't get ship from id: missing 2"));
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->m_xData().m_id, "A");
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "A");
    EXPECT_TRUE(SaveDataManager::Get()->m_bSaveRequested);
}

TEST_F(SaveDataLoadTest, WithoutAnyOwnedShipTheFirstCatalogueShipIsGiven) {
    UseCatalogue({"A", "B"});
    json record = PlayedRecord();
    // B is in the catalogue but locked, and A is locked below, so the player owns nothing while
    // the active id is still a listed one.
    record["m_selectedShipID"] = "B";
    record["m_xShipData"]["A"]["m_bUnlocked"] = false;
    StoreRecord(record);
    StartManager();

    // Giving the player A does not touch the active id, because B still names a ship of the
    // catalogue.
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "B");
    EXPECT_TRUE(Record().m_xShipData.at("A").m_bUnlocked);
    EXPECT_TRUE(log_.Contains("SaveData: no ship of the catalogue is unlocked; ship A is unlocked now"));
    EXPECT_TRUE(SaveDataManager::Get()->m_bSaveRequested);
}

// Content that lists no ship (all disabled by mistake) is a content fault; the player's ships must
// survive it.
TEST_F(SaveDataLoadTest, AnEmptyCatalogueLeavesTheStoredShipsAlone) {
    UseShips(std::vector<testing::TestShip>{{"A", false}, {"B", false}});
    StoreRecord(PlayedRecord());
    StartManager();
    // With no ship listed, dropping unlisted entries would empty the record, so the load has to
    // keep both entries and the active id.
    EXPECT_EQ(Record().m_xShipData.size(), 2u);
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "A");
    EXPECT_TRUE(log_.ContainsSubstring("the ship catalogue lists no ship"));
    // The id is kept, but there is no catalogue ship to pair it with, so callers must be ready for
    // an empty optional.
    EXPECT_FALSE(SaveDataManager::GetActiveShipData());
    Frames(1);
    EXPECT_EQ((*StoredRecord())["m_xShipData"].size(), 2u);
}

// With no stored record the load resets, and with no catalogue there is no first ship to make
// active. The reset still completes and saves, with an empty active id and no entries.
TEST_F(SaveDataLoadTest, WithoutACatalogueTheResetRecordHasNoShips) {
    StartManager();
    EXPECT_TRUE(SaveDataManager::GetActiveShipID().empty());
    EXPECT_TRUE(Record().m_xShipData.empty());
    EXPECT_FALSE(SaveDataManager::GetActiveShipData());
    EXPECT_TRUE(log_.Contains("SaveDataManager::Save"));
}

}  // namespace
}  // namespace brisal
