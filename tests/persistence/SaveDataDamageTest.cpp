// Damaged saved games, written straight into the preference store before the manager loads: each
// loads what it can, mends the rest, says so in the log, keeps the coins it could read and writes
// the mended record back.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SaveFixture.h"

namespace brisal {
namespace {

using nlohmann::json;

// Starts the save manager on damaged text and checks what it loads, logs, keeps aside and writes
// back. Edited and CutAt make that text from the fixture's played record, by changing fields or by
// cutting it off. The table test puts each text in an emptied store, so nothing but the text and
// the defaults can supply values. The last test leaves a backup in place and checks that the two
// versions are merged. In both, the text must be stored before StartManager, which does the
// loading and mending.
std::string Edited(const std::function<void(json&)>& edit) {
    json record = testing::SaveTest::PlayedRecord();
    edit(record);
    return record.dump();
}

// The stored text cut just before (negative) or after the end of marker.
std::string CutAt(const std::string& marker, int offset) {
    // dump() writes keys in name order without spaces, so a marker has to be spelled that way.
    // With offset 0 the text ends with the marker itself: cutting at "m_iCoins":64 leaves the
    // first two digits of 640.
    const std::string text = testing::SaveTest::PlayedRecord().dump();
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + marker.size() + offset);
}

// The error code keeps a folder that cannot be opened from throwing; it counts as 0 files.
// Subfolders are not searched.
int FilesNamed(const std::string& dir, const std::string& part) {
    std::error_code ec;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        n += entry.path().filename().string().find(part) != std::string::npos;
    return n;
}

class SaveDataDamageTest : public testing::SaveTest {};

TEST_F(SaveDataDamageTest, ADamagedRecordLoadsWhatItCanAndIsWrittenBackMended) {
    // Text that parses as an object can be kept as a record under kDamagedCopyKey. Text that is
    // cut short, does not parse or is no object is kept as raw bytes in a "bad-" file. Nothing
    // goes with values that had the right type but an impossible size, which are mended without a
    // copy.
    enum Kept { Nothing, CopyOfRecord, BytesSetAside };
    struct Case {
        const char* name;
        std::string text;
        int coins;
        const char* logged;  // part of a warning or error line
        Kept kept;
        std::function<void(const SaveData&)> check;
    };
    // A balance cut to 64 may be the start of a longer number, so it counts as 0; cut after the
    // comma, 640 is whole and stays. Coins are read generously: text with spaces gives 1500,
    // 1500.7 loses its fraction, and 5000000000 stops at 2147483647. true is no number and gives
    // 0.
    const Case cases[] = {
        {"cut inside the second ship", CutAt("\"B\":{\"_backFireEnabled\":false", 0), 640,
         "cut short or damaged", BytesSetAside,
         [](const SaveData& s) {
             // Name order decides what survives the cut: _numGamesPlayed, m_selectedShipID and
             // ship A all come before ship B. What B lost is filled with the values of a new ship.
             EXPECT_EQ(s.m_xShipData.at("A").m_iShieldUpgradeLevel, 1);
             EXPECT_TRUE(s.m_xShipData.at("A").m_bUnlocked);
             EXPECT_EQ(s.m_xShipData.at("B").m_aiBombs, InitialBombs(1));
             EXPECT_EQ(s._numGamesPlayed, 12);
             EXPECT_EQ(s.m_selectedShipID, "A");
         }},
        {"cut inside the coin number", CutAt("\"m_iCoins\":64", 0), 0, "cut short or damaged", BytesSetAside,
         [](const SaveData& s) { EXPECT_EQ(s._numGamesPlayed, 12); }},
        {"cut just after the coins", CutAt("\"m_iCoins\":640,", 0), 640, "cut short or damaged",
         BytesSetAside, nullptr},
        {"coins as text", Edited([](json& r) { r["m_iCoins"] = " 1500 "; }), 1500,
         "coin balance is stored as", CopyOfRecord, nullptr},
        {"coins with a fraction", Edited([](json& r) { r["m_iCoins"] = 1500.7; }), 1500,
         "coin balance is stored as", CopyOfRecord, nullptr},
        {"coins past the 32-bit range", Edited([](json& r) { r["m_iCoins"] = 5000000000LL; }), 2147483647,
         "coin balance is stored as", CopyOfRecord, nullptr},
        {"coins as huge text", Edited([](json& r) { r["m_iCoins"] = "99999999999999999999999"; }), 2147483647,
         "coin balance is stored as", CopyOfRecord, nullptr},
        {"negative coins", Edited([](json& r) { r["m_iCoins"] = -20; }), 0, "coin balance of -20 cannot be",
         Nothing, nullptr},
        {"coins as true", Edited([](json& r) { r["m_iCoins"] = true; }), 0, "/m_iCoins: expected an integer",
         CopyOfRecord, nullptr},
        {"a ship entry that is a number", Edited([](json& r) { r["m_xShipData"]["B"] = 7; }), 640,
         "the entry for ship \"B\" is an integer", CopyOfRecord,
         [](const SaveData& s) {
             // Only the spoiled entry starts afresh; its neighbour keeps its upgrade.
             EXPECT_EQ(s.m_xShipData.at("B").m_aiBombs, InitialBombs(1));
             EXPECT_EQ(s.m_xShipData.at("A").m_iShieldUpgradeLevel, 1);
         }},
        {"ship fields of the wrong types", Edited([](json& r) {
             // Each wrong field falls back alone. The level "3" is not converted as coins in text
             // are, so it becomes 0, and a bomb list of the wrong length is replaced whole. The
             // airstrikes were not touched and stay at 2.
             r["m_xShipData"]["A"]["m_bUnlocked"] = "yes";
             r["m_xShipData"]["A"]["m_iShieldUpgradeLevel"] = "3";
             r["m_xShipData"]["A"]["m_aiBombs"] = {1, 2};
         }),
         640, "/m_xShipData/A/m_bUnlocked: expected true or false", CopyOfRecord,
         [](const SaveData& s) {
             // Nobody owns a ship now, so the first one is given back.
             EXPECT_TRUE(s.m_xShipData.at("A").m_bUnlocked);
             EXPECT_EQ(s.m_xShipData.at("A").m_iShieldUpgradeLevel, 0);
             EXPECT_EQ(s.m_xShipData.at("A").m_iAirstrikes, 2);
             EXPECT_EQ(s.m_xShipData.at("A").m_aiBombs, InitialBombs(0));
         }},
        {"ship levels out of range", Edited([](json& r) {
             // These three are the "3 value(s)" of the log line. Each moves to the nearest end of
             // its range: 99 to 3, -4 to 0 and 7 to 2.
             r["m_xShipData"]["A"]["m_iShieldUpgradeLevel"] = 99;
             r["m_xShipData"]["A"]["m_iAirstrikes"] = -4;
             r["m_xShipData"]["A"]["m_iActiveBombType"] = 7;
         }),
         640, "ship A had 3 value(s) out of range", Nothing,
         [](const SaveData& s) {
             EXPECT_EQ(s.m_xShipData.at("A").m_iShieldUpgradeLevel, 3);  // the last of four levels
             EXPECT_EQ(s.m_xShipData.at("A").m_iAirstrikes, 0);
             EXPECT_EQ(s.m_xShipData.at("A").m_iActiveBombType, 2);
         }},
        {"fields and ships that do not exist", Edited([](json& r) {
             // One unknown name at each level: a field of the record, a ship the catalogue does
             // not list, and a field of a known ship. They are dropped from the loaded game, and
             // the copy still holds them.
             r["m_iGems"] = 5;
             r["m_xShipData"]["Z"] = r["m_xShipData"]["A"];
             r["m_xShipData"]["A"]["m_iWarpLevel"] = 2;
         }),
         640, "unknown field \"m_iGems\" for SaveData", CopyOfRecord,
         [](const SaveData& s) {
             EXPECT_EQ(s.m_xShipData.count("Z"), 0u);
             EXPECT_EQ(s.m_xShipData.at("A").m_iShieldUpgradeLevel, 1);
         }},
        {"the ship map as an array", Edited([](json& r) {
             r["m_xShipData"] = json::array({1, 2});
         }),
         640, "/m_xShipData: expected an object", CopyOfRecord,
         [](const SaveData& s) {
             // With no ship readable both start locked, and the first is then given back so that
             // the player owns one.
             EXPECT_TRUE(s.m_xShipData.at("A").m_bUnlocked);
             EXPECT_FALSE(s.m_xShipData.at("B").m_bUnlocked);
         }},
        {"the active ship as a number", Edited([](json& r) { r["m_selectedShipID"] = 5; }), 640,
         "/m_selectedShipID: expected a string", CopyOfRecord,
         [](const SaveData& s) { EXPECT_EQ(s.m_selectedShipID, "A"); }},
        {"an animal id that is not text", Edited([](json& r) {
             // The 3 is reported by its index, 1. The empty id is a string but is dropped as well,
             // so "cow" is left alone.
             r["_animalIDsRescued"] = {"cow", 3, ""};
         }),
         640, "/_animalIDsRescued/1: expected a string", CopyOfRecord,
         [](const SaveData& s) { EXPECT_EQ(s.AnimalsRescued(), std::set<std::string>{"cow"}); }},
        {"a high score that is not a number", Edited([](json& r) {
             r["_highScores"] = {{"generator_0", "lots"}, {"generator_1", 900}};
         }),
         640, "/_highScores/generator_0: expected an integer", CopyOfRecord,
         [](const SaveData& s) {
             // The unreadable score is left out, not stored as 0, unlike the negative distance
             // further down.
             EXPECT_EQ(s._highScores, (std::map<std::string, std::int64_t>{{"generator_1", 900}}));
         }},
        {"advert times outside the calendar", Edited([](json& r) {
             r["LastTimeAdShown"]["OnDeath"] = -5;
             r["TimestampOfLastAutoAd"] = 9000000000000000000LL;
             r["_lastRateAppRequest"] = -9000000000000000000LL;
         }),
         640, "is outside the calendar", Nothing,
         [](const SaveData& s) {
             // The two advert times go back to 0, but the rating request gets a time after 2020
             // instead.
             EXPECT_EQ(s.LastTimeAdShown.at("OnDeath"), 0);
             EXPECT_EQ(s.TimestampOfLastAutoAd, 0);
             EXPECT_GT(s._lastRateAppRequest, DateTime::FromCivil(2020, 1, 1));
         }},
        {"a best distance of -9e18", Edited([](json& r) {
             // -9e18 is written as a floating-point number, yet it is whole and fits in 64 bits.
             // It is therefore read exactly, as the log line shows, and only then raised to 0.
             r["_highScores"] = {{"generator_0", -9e18}, {"generator_1", 900}};
             r["_numGamesPlayed"] = -4;
         }),
         640, "the best distance -9000000000000000000 on generator_0 cannot be", Nothing,
         [](const SaveData& s) {
             EXPECT_EQ(s._highScores,
                       (std::map<std::string, std::int64_t>{{"generator_0", 0}, {"generator_1", 900}}));
             EXPECT_EQ(s._numGamesPlayed, 0);
         }},
        {"an array, not a record", "[1, 2, 3]", 0, "is an array, not an object", BytesSetAside, nullptr},
        {"not JSON at all", "coins=640", 0, "does not parse", BytesSetAside, nullptr},
        {"empty text", "", 0, "does not parse", BytesSetAside, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        log_.Clear();
        // A backup left by the row before would otherwise be used for text that does not parse,
        // and those rows expect 0 coins.
        Records().RemoveAll();
        UseCatalogue({"A", "B"});
        StoreText(c.text);
        // Counted just before the load, so that files set aside earlier do not matter and only
        // this row's are measured.
        const int setAsideBefore = FilesNamed(Records().RecordsDirectory(), "bad-");
        ASSERT_TRUE(StartManager());
        Frames(1);

        const SaveData& save = Record();
        EXPECT_EQ(save.m_iCoins, c.coins);
        bool logged = false;
        // Info lines do not count: the loss has to be reported as a warning or an error.
        for (const LogLine& l : log_.Lines())
            logged = logged || (l.level != LogLevel::Info && l.text.find(c.logged) != std::string::npos);
        EXPECT_TRUE(logged) << "no warning or error with: " << c.logged;
        // The game can go on: a ship the catalogue lists, owned, is active.
        ASSERT_TRUE(save.m_xShipData.count(save.m_selectedShipID)) << save.m_selectedShipID;
        EXPECT_TRUE(save.m_xShipData.at(save.m_selectedShipID).m_bUnlocked);
        // The mended record is what the store holds now.
        EXPECT_EQ(SavesSoFar(), 1);
        const std::optional<json> stored = StoredRecord();
        ASSERT_TRUE(stored && stored->is_object());
        EXPECT_EQ((*stored)["m_iCoins"], c.coins);
        // What was stored is not lost with it.
        const std::optional<json> copy = Records().Read(SaveDataManager::kDamagedCopyKey, StoreTarget::File);
        // Checked in both directions, so a copy made for a row that expects none fails too.
        EXPECT_EQ(copy.has_value(), c.kept == CopyOfRecord);
        if (c.kept == CopyOfRecord) {
            EXPECT_EQ(*copy, json::parse(c.text));
        }
        // The comparison turns into 1 or 0, so exactly one new file is required, or none.
        EXPECT_EQ(FilesNamed(Records().RecordsDirectory(), "bad-") - setAsideBefore, c.kept == BytesSetAside);
        if (c.check) c.check(save);
    }
}

// The record store falls back to the record's previous version; what the torn one still says is
// newer and wins field by field.
TEST_F(SaveDataDamageTest, ATornRecordWithABackupTakesWhatItLostFromTheBackup) {
    // The older record differs from the newer one in three ship fields and in its coins, so each
    // value checked below shows which version it came from. Storing it first makes it the backup.
    UseCatalogue({"A", "B"});
    json older = PlayedRecord();
    older["m_xShipData"]["B"]["m_bUnlocked"] = true;
    older["m_xShipData"]["B"]["m_iShieldUpgradeLevel"] = 2;
    older["m_xShipData"]["A"]["m_iAirstrikes"] = 1;
    StoreRecord(older);
    json newer = PlayedRecord();
    newer["m_iCoins"] = 900;
    StoreRecord(newer);
    const std::string text = newer.dump();
    const std::string marker = "\"m_bUnlocked\":true,";
    // The first match lies in ship A, so the tear falls between A's m_bUnlocked and its
    // m_iAirstrikes. All of ship B is lost with the rest.
    StoreText(text.substr(0, text.find(marker) + marker.size()));

    StartManager();
    EXPECT_TRUE(log_.ContainsSubstring("the rest come from its backup"));
    // The coins come before the tear, so the newer 900 wins over the backup's 640.
    EXPECT_EQ(SaveDataManager::GetCoins(), 900);
    const ShipSaveData& a = Record().m_xShipData.at("A");
    EXPECT_TRUE(a.m_bUnlocked);
    EXPECT_EQ(a.m_aiBombs, InitialBombs(0));  // read before the tear
    EXPECT_EQ(a.m_iAirstrikes, 1);            // after the tear: from the backup
    // B is unlocked at level 2 only in the older record, so the whole entry came from the backup.
    EXPECT_TRUE(Record().m_xShipData.at("B").m_bUnlocked);
    EXPECT_EQ(Record().m_xShipData.at("B").m_iShieldUpgradeLevel, 2);
    Frames(1);
    // The merged game is also what gets stored, so the coins are not lost at the next launch.
    EXPECT_EQ((*StoredRecord())["m_iCoins"], 900);
}

}  // namespace
}  // namespace brisal
