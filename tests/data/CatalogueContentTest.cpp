/*
 * Checks how the game-data manager loads its ship catalogue and rank table, and what it reports
 * when their content is wrong. Each test builds the tables as JSON, usually a valid one with a
 * single thing spoiled, and Load writes them out, restarts the engine and instantiates the manager
 * from its template. The test then compares the log with the exact messages expected and looks at
 * what the manager hands out. Mistakes in ships are reported while the catalogue still loads,
 * whereas a rank table that breaks its rules is withheld altogether.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

using nlohmann::json;
using testing::OneLevelShip;

// The game-data manager's template, catalogue and rank table written as files into a temporary
// asset folder, so the catalogue goes through the real load and its checks.
class CatalogueContentTest : public testing::GameTest {
protected:
    // The folder is chosen in the constructor because GoogleTest runs that before SetUp, so the
    // path is in place when the base fixture sets itself up.
    CatalogueContentTest() { assetDir_ = testing::MakeTempDir("brisal-catalogue-"); }
    void TearDown() override {
        // The base class shuts down first, while its asset folder still exists; the files are
        // removed afterwards.
        GameTest::TearDown();
        std::filesystem::remove_all(assetDir_);
    }

    // Takes a resource path as the game writes it, without an extension, and adds \".json\".
    // Parent folders are created since the paths contain some.
    void WriteAsset(const std::string& resourcePath, const std::string& text) {
        const auto file = std::filesystem::path(assetDir_) / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader finds a complete file.
        std::ofstream(file) << text;
    }
    // Gives a valid one-level ship as JSON rather than as a record, so that a test can put in
    // things the record could not hold, such as a string for a number or an unknown field.
    static json Ship(const std::string& id, const std::string& templatePath) {
        return WriteRecord(OneLevelShip(id, templatePath));
    }
    // Writes the three files and starts the manager on a fresh engine (a fresh asset cache).
    void Load(const json& ships, const json& ranks = json::array({{{"m_sRankDescription", "Cadet"}}})) {
        Restart();
        // The template names the two tables by resource path, so instantiating it is what pulls
        // them in. Those paths must match the two files written below.
        WriteAsset("GameData/GameDataManager",
                   R"({"name": "GameDataManager", "components": [{"type": "GameDataManager",
                       "m_xShipDataList": "GameData/ShipDataList", "m_xPlayerRankData": "GameData/PlayerRankData"}]})");
        WriteAsset("GameData/ShipDataList", json{{"type", "ShipDataList"}, {"m_xShipData", ships}}.dump(2));
        WriteAsset("GameData/PlayerRankData",
                   json{{"type", "PlayerRankData"}, {"m_axRankData", ranks}}.dump(2));
        // Cleared after the restart and just before the load, so the log holds only what this load
        // reports and tests can compare the whole error list.
        log_.Clear();
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(Instantiate("GameData/GameDataManager"), nullptr);
    }
    // Ids in catalogue order, which lets tests check both which ships were kept and where. With no
    // catalogue view the list is empty.
    std::vector<std::string> Ids() {
        std::vector<std::string> out;
        if (auto view = GameDataManager::GetShipDataList())
            for (const ShipData2& s : view->m_xShipData) out.push_back(s.m_id);
        return out;
    }
    std::string ErrorsText() {
        std::string out;
        for (const std::string& e : log_.Errors()) out += e + "\n";
        return out;
    }
};

// The baseline for the tests below: an unspoiled ship gives neither errors nor warnings, so
// whatever they see comes from the one thing they changed.
TEST_F(CatalogueContentTest, AWellFormedCatalogueLoadsWithoutComplaint) {
    Load(json::array({Ship("a", "Ships/A"), Ship("b", "Ships/B")}));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0) << ErrorsText();
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);
    ASSERT_NE(GameDataManager::GetPlayerRankData(), nullptr);
    EXPECT_EQ(GameDataManager::GetPlayerRankData()->GetNumRanks(), 1);
}

// Each mistake gives exactly the errors listed, naming the file and the ship or JSON location,
// and the catalogue still loads.
TEST_F(CatalogueContentTest, ContentMistakesAreReportedOnceWithFileAndPlace) {
    // Each row edits a fresh pair of valid ships, \"a\" at index 0 and \"b\" at index 1. Mistakes
    // in the shape of the JSON are named by location, such as /m_xShipData/1/m_iUnlockCost, and
    // mistakes in the values by ship id.
    struct Case {
        const char* name;
        std::function<void(json& ships)> spoil;
        std::vector<std::string> errors;
    };
    const std::string file = "GameData/ShipDataList.json: ";
    const Case cases[] = {
        {"an empty stat list on an enabled ship",
         [](json& s) { s[1]["m_xAmmoStatData"] = json::array(); },
         {file + "ship \"b\" (Ships/B): m_xAmmoStatData is empty; an enabled ship needs at least one level"}},
        {"two empty lists name both",
         [](json& s) {
             s[0]["m_xShieldStatData"] = json::array();
             s[0]["_backFireStatData"] = json::array();
         },
         {file + "ship \"a\" (Ships/A): m_xShieldStatData is empty; an enabled ship needs at least one level",
          file +
              "ship \"a\" (Ships/A): _backFireStatData is empty; an enabled ship needs at least one level"}},
        {"an empty list on a disabled ship is no error",
         [](json& s) {
             // Both changes are needed: the same empty list on an enabled ship is an error, as the
             // rows above show.
             s[1]["_enabled"] = false;
             s[1]["m_xGunStatData"] = json::array();
         },
         {}},
        {"an unknown field",
         [](json& s) { s[0]["m_iUnlockKost"] = 5; },
         {file + "/m_xShipData/0/m_iUnlockKost: unknown field \"m_iUnlockKost\" for ShipData2"}},
        {"a wrong type",
         [](json& s) { s[1]["m_iUnlockCost"] = "cheap"; },
         {file + "/m_xShipData/1/m_iUnlockCost: expected an integer, got a string"}},
        {"a wrong type inside a level",
         [](json& s) { s[0]["m_xShieldStatData"][0]["m_xValue"] = true; },
         {file + "/m_xShipData/0/m_xShieldStatData/0/m_xValue: expected an integer, got a boolean"}},
        {"a bomb price array of the wrong length",
         [](json& s) {
             s[0]["m_aiBombCost"] = json::array({1, 2});
         },
         {file + "/m_xShipData/0/m_aiBombCost: expected an array of 3 values, got an array"}},
        {"a gun kind that does not exist",
         [](json& s) { s[1]["m_xGunStatData"][0]["m_eType"] = 3; },
         {file + "ship \"b\": m_xGunStatData/0: gun type 3 level 0 does not exist (types 0-2, levels 0-2)"}},
        {"a formation that does not exist",
         [](json& s) { s[0]["m_xFormationStatData"][0]["m_xValue"] = 6; },
         {file + "ship \"a\": m_xFormationStatData/0: formation 6 does not exist"}},
        {"two ships with one id",
         [](json& s) { s[1]["m_id"] = "a"; },
         {file + "two ships share the id \"a\"; only the first is used"}},
        {"no enabled ship",
         [](json& s) { s[0]["_enabled"] = s[1]["_enabled"] = false; },
         {file + "the catalogue has no enabled ship"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, because spoil changes it in place.
        json ships = json::array({Ship("a", "Ships/A"), Ship("b", "Ships/B")});
        c.spoil(ships);
        Load(ships);
        // Compares the whole list in order, so an extra, repeated or missing error fails the row
        // as much as a wrong text does.
        EXPECT_EQ(log_.Errors(), c.errors) << ErrorsText();
        // Holds for every row, even the one in which no ship is enabled.
        EXPECT_NE(GameDataManager::GetShipDataList(), nullptr);
    }
}

TEST_F(CatalogueContentTest, OfShipsSharingAnIdOnlyTheFirstIsKept) {
    json ships = json::array({Ship("a", "Ships/A"), Ship("b", "Ships/B"), Ship("a", "Ships/C")});
    Load(ships);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
    // The two ships with id \"a\" differ in their template path, which shows that the first was
    // kept and not overwritten by the later one.
    EXPECT_EQ(GameDataManager::GetShipDataList()->m_xShipData[0]._templatePath, "Ships/A");
}

TEST_F(CatalogueContentTest, AWrongTypeLeavesTheDefaultAndTheShipInTheCatalogue) {
    json ships = json::array({Ship("a", "Ships/A")});
    ships[0]["m_iUnlockCost"] = "cheap";
    // A valid value in the same ship as the wrong one: it must still be read, while the unlock
    // cost stays at its default of 0.
    ships[0]["m_iAirstrikeCost"] = 75;
    Load(ships);
    auto view = GameDataManager::GetShipDataList();
    ASSERT_EQ(view->m_xShipData.size(), 1u);
    EXPECT_EQ(view->m_xShipData[0].m_iUnlockCost, 0);
    EXPECT_EQ(view->m_xShipData[0].m_iAirstrikeCost, 75);
}

TEST_F(CatalogueContentTest, AmmoLineEndingApartFromTheCapacityIsAWarning) {
    json ships = json::array({Ship("a", "Ships/A")});
    // Only the ends of the two lines are compared: 150 against 200. Both have two levels, so the
    // difference in value alone brings the warning, and it is not counted as an error.
    ships[0]["m_xAmmoCapacityStatData"] = json::array({{{"m_xValue", 100}}, {{"m_xValue", 200}}});
    ships[0]["m_xAmmoStatData"] = json::array({{{"m_xValue", 50}}, {{"m_xValue", 150}}});
    Load(ships);
    EXPECT_TRUE(log_.Errors().empty()) << ErrorsText();
    EXPECT_TRUE(
        log_.Contains("GameData/ShipDataList.json: ship \"a\": the ammo line ends at 150 but the ammo "
                      "capacity line at 200; they should end together"));
}

// Without an id in the file a ship would get a new random one on every launch, and its save entry
// would be dropped as unknown each time. It gets one made from its template path, the same on
// every launch.
TEST_F(CatalogueContentTest, AShipWithoutAnIdGetsTheSameIdOnEveryLaunch) {
    // One ship with an id, one with only a template path and one with neither. The second is keyed
    // \"ship:\" plus its path; the third has no path to use and gets \"ship-2\", matching its
    // place in the list counted from 0.
    json ships = json::array({Ship("a", "Ships/A"), Ship("", "Ships/Nameless"), Ship("", "")});
    // The key is erased rather than left as an empty string, so the file really has no id field.
    ships[1].erase("m_id");
    ships[2].erase("m_id");
    Load(ships);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "ship:Ships/Nameless", "ship-2"}));
    EXPECT_EQ(log_.Errors(), (std::vector<std::string>{
                                 "GameData/ShipDataList.json: /m_xShipData/1: the ship has no m_id; its save "
                                 "entry is keyed \"ship:Ships/Nameless\" until it has one",
                                 "GameData/ShipDataList.json: /m_xShipData/2: the ship has no m_id; its save "
                                 "entry is keyed \"ship-2\" until it has one"}));
    // Loads the same content on a new engine, which stands for the next launch. Equal ids here
    // mean that a save entry made under the first still finds its ship.
    Load(ships);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "ship:Ships/Nameless", "ship-2"}));
}

// A table that is empty, has a free rank below the last or asks fewer stars than the rank before
// is refused: no rank is gained or lost until it is mended. A wrong type only costs that value.
TEST_F(CatalogueContentTest, RankTableMistakes) {
    const std::string refused =
        "GameDataManager: the rank table is refused; ranks stand still until it is mended";
    // In the rows below, the word refused is the message text declared above; the bool member of
    // the same name is the last value of each row.
    struct Case {
        const char* name;
        json ranks;
        std::vector<std::string> errors;
        bool refused;
    };
    // In 5, 0, 0 only the middle rank is reported, since the last one is never left and may ask 0.
    // In 8, 6, 9 only the 6 is, being below the 8 before it. The string \"five\" falls back to 0,
    // which is allowed because that rank is also the last, so the table is kept.
    const Case cases[] = {
        {"no ranks",
         json::array(),
         {"GameData/PlayerRankData.json: the rank table has no ranks", refused},
         true},
        {"a free rank below the last",
         json::array({{{"m_iStarsToRankUp", 5}}, {{"m_iStarsToRankUp", 0}}, {{"m_iStarsToRankUp", 0}}}),
         {"GameData/PlayerRankData.json: /m_axRankData/1: m_iStarsToRankUp is 0; leaving a rank takes at "
          "least one "
          "star",
          refused},
         true},
        {"out of order",
         json::array({{{"m_iStarsToRankUp", 8}}, {{"m_iStarsToRankUp", 6}}, {{"m_iStarsToRankUp", 9}}}),
         {"GameData/PlayerRankData.json: /m_axRankData/1: m_iStarsToRankUp is 6, below the 8 of the rank "
          "before; "
          "the table must rise",
          refused},
         true},
        {"a wrong type",
         json::array({{{"m_iStarsToRankUp", "five"}}}),
         {"GameData/PlayerRankData.json: /m_axRankData/0/m_iStarsToRankUp: expected an integer, got a "
          "string"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(json::array({Ship("a", "Ships/A")}), c.ranks);
        EXPECT_EQ(log_.Errors(), c.errors) << ErrorsText();
        // A refused table is handed out as null, so callers have to be ready for no rank data at
        // all.
        EXPECT_EQ(GameDataManager::GetPlayerRankData() == nullptr, c.refused);
    }
}

TEST_F(CatalogueContentTest, AMissingCatalogueFileLeavesAnEmptyViewAndTwoClearErrors) {
    // Run only to write the three files. The catalogue file is then deleted and the engine
    // restarted, since the asset cache would otherwise still hold it, and the log is cleared of
    // this first load's own error.
    Load(json::array());
    std::filesystem::remove(std::filesystem::path(assetDir_) / "GameData/ShipDataList.json");
    Restart();
    log_.Clear();
    ASSERT_NE(Instantiate("GameData/GameDataManager"), nullptr);
    auto view = GameDataManager::GetShipDataList();
    // A missing file gives an empty catalogue and not a null one, so code that walks the ships
    // needs no special case.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->m_xShipData.empty());
    const std::vector<std::string> errors = log_.Errors();
    // Must stop the test on a wrong count, because the lines below index both errors.
    ASSERT_EQ(errors.size(), 2u) << ErrorsText();
    EXPECT_NE(errors[0].find("GameData/ShipDataList"), std::string::npos);
    EXPECT_EQ(errors[1], "GameData/ShipDataList.json: the catalogue has no enabled ship");
}

}  // namespace
}  // namespace brisal
