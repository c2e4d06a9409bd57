// A data folder damaged in every way a phone's folder can be (by a torn write, a full disk, a cloud
// restore or a curious player), one case a row, grouped by what is damaged. Before each case the
// game has saved twice (so the saved game has a backup), a legacy ship record twice, the player
// record and a plain preference; the game is closed, the damage done, and the game started again.
// Every case: nothing crashes or hangs, a warning or error says what happened, the progress that
// could be kept is kept (the current version, else its backup, never silently a new game), nothing
// in the folder grows past what was put there, and a second launch finds nothing more to mend.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "data/PersistentData.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/RecordParser.h"
#include "platform/storage/SqliteTestTools.h"

namespace brisal {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kCurrentCoins = 900;  // the saved game as last written
constexpr int kBackupCoins = 640;   // the version before it
constexpr int kNewGame = 0;
constexpr int kAnyVersion = -1;   // damage whose cost depends on the page layout: any whole version
constexpr int kCurrentAmmo = 77;  // the legacy ship record, current and backup
constexpr int kBackupAmmo = 60;
constexpr int kPageSize = 4096;

enum class Others { Kept, Lost, Either };

// What a case may do to the closed game's data folder.
class Folder {
public:
    explicit Folder(std::string dir) : dir_(std::move(dir)) {}

    fs::path Database() const { return fs::path(dir_) / "prefs.sqlite"; }
    fs::path ShipRecord() const { return fs::path(dir_) / "records" / "shipdata_0.json"; }
    fs::path Log() const { return fs::path(dir_) / "brisal.log"; }

    // The saved game's stored text, as a torn write or a hand edit would leave it.
    void SetSaveText(const std::string& text) const {
        PreferenceStore(dir_).SetString(ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey), text);
    }
    std::string SaveText() const {
        return PreferenceStore(dir_).GetString(ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey));
    }
    void SetSaveInteger(int n) const {
        PreferenceStore(dir_).SetInt(ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey), n);
    }
    void DeleteSave() const {
        PreferenceStore(dir_).DeleteKey(ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey));
    }
    void Sql(const char* statement) const { storage_test::ExecuteSql(Database().string(), statement); }

    std::string Bytes(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const fs::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    int Pages() const { return static_cast<int>(fs::file_size(Database()) / kPageSize); }
    void ZeroPage(int page) const {  // pages count from 1, as SQLite's do
        ASSERT_LE(page, Pages());
        std::string bytes = Bytes(Database());
        std::fill_n(bytes.begin() + (page - 1) * kPageSize, kPageSize, '\0');
        Write(Database(), bytes);
    }
    void TruncateToPages(int pages) const { fs::resize_file(Database(), std::uintmax_t(pages) * kPageSize); }
    // Something that is not a regular file in a file's place: the file itself is gone.
    void Replace(const fs::path& path, const std::function<void(const fs::path&)>& make) const {
        fs::remove(path);
        make(path);
    }

private:
    std::string dir_;
};

void Fifo(const fs::path& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}
void Directory(const fs::path& path) {
    fs::create_directory(path);
}
std::function<void(const fs::path&)> LinkTo(const fs::path& target) {
    return [target](const fs::path& path) { fs::create_symlink(target, path); };
}

struct Case {
    std::string group;
    std::string name;
    std::function<void(const Folder&)> damage;
    std::string logged;            // part of a warning or an error
    int coins;                     // the saved game's balance after loading
    Others others = Others::Kept;  // the player record and the plain preference
    int shipAmmo = kCurrentAmmo;   // the legacy ship record after loading
    std::string setAside;          // bytes a file kept aside (".bad-") must hold exactly, if any
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.group << "/" << c.name;
}

std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

json NewerRecord() {
    json record = testing::SaveTest::PlayedRecord();
    record["m_iCoins"] = kCurrentCoins;
    return record;
}

// The newer record with a field nested far too deep after the coins (fields are stored in
// name order), so what comes before the fault is still read.
std::string DeepInsideTheRecord() {
    std::string text = NewerRecord().dump();
    const std::string field = "\"m_xShipData\":";
    return text.insert(text.find(field), "\"m_xDeep\":" + Nested(20000, "[", "1", "]") + ",");
}

std::vector<Case> Cases() {
    std::vector<Case> cases = {
        // The record's text.
        {"Text", "CutShortAfterTheCoins",
         [](const Folder& f) {
             const std::string text = f.SaveText();
             f.SetSaveText(text.substr(0, text.find("\"m_xShipData\"") + 20));
         },
         "cut short or damaged", kCurrentCoins},
        {"Text", "NotJson", [](const Folder& f) { f.SetSaveText("coins=900"); }, "does not parse",
         kBackupCoins},
        {"Text", "Empty", [](const Folder& f) { f.SetSaveText(""); }, "does not parse", kBackupCoins},
        // What comes before the fault is newer than the backup.
        {"Text", "NotUtf8",
         [](const Folder& f) { f.SetSaveText("{\"m_iCoins\": 900, \"x\": \"\xff\xfe\"}"); },
         "cut short or damaged", kCurrentCoins},
        {"Text", "FiveMegabytes",
         [](const Folder& f) {
             json record = NewerRecord();
             record["_lastTutorialID"] = std::string(5 << 20, 't');
             f.SetSaveText(record.dump());
         },
         "more than the 4194304 a record may hold", kBackupCoins},

        // Its JSON shape and depth.
        {"Shape", "EmptyArray", [](const Folder& f) { f.SetSaveText("[]"); }, "is an array, not an object",
         kBackupCoins},
        {"Shape", "Null", [](const Folder& f) { f.SetSaveText("null"); }, "is null, not an object",
         kBackupCoins},
        {"Shape", "String", [](const Folder& f) { f.SetSaveText("\"900\""); }, "is a string, not an object",
         kBackupCoins},
        {"Shape", "Number", [](const Folder& f) { f.SetSaveText("900"); }, "is an integer, not an object",
         kBackupCoins},
        {"Shape", "Objects50000Deep",
         [](const Folder& f) { f.SetSaveText(Nested(50000, "{\"a\":", "1", "}")); },
         "nested more than 64 levels deep", kBackupCoins},
        {"Shape", "Arrays100000Deep", [](const Folder& f) { f.SetSaveText(Nested(100000, "[", "", "]")); },
         "nested more than 64 levels deep", kBackupCoins},
        {"Shape", "ADeepFieldAfterTheCoins", [](const Folder& f) { f.SetSaveText(DeepInsideTheRecord()); },
         "nested more than 64 levels deep", kCurrentCoins},
        {"Shape", "Torn20000Deep", [](const Folder& f) { f.SetSaveText(Nested(20000, "{\"a\":[", "", "")); },
         "does not parse", kBackupCoins},

        // Its stored type.
        {"StoredType", "AnIntegerPreference", [](const Folder& f) { f.SetSaveInteger(900); },
         "the key holds no record's text", kBackupCoins, Others::Kept, kCurrentAmmo, "900"},
        // Stored as a blob (a hand edit, another tool): its bytes, a zero among them, are kept aside.
        {"StoredType", "ABlob",
         [](const Folder& f) {
             f.Sql(fmt::format("UPDATE prefs SET value = X'7B00FF22' WHERE key = '{}'",
                               ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey))
                       .c_str());
         },
         "the key holds no record's text", kBackupCoins, Others::Kept, kCurrentAmmo,
         std::string("{\0\xff\"", 4)},
        {"StoredType", "KeyMissingBesideItsBackup", [](const Folder& f) { f.DeleteSave(); },
         "is missing but its backup is there", kBackupCoins},

        // The file holding it: the preference store.
        {"File", "DatabaseEmpty", [](const Folder& f) { f.TruncateToPages(0); }, "(the file is empty)",
         kNewGame, Others::Lost, kCurrentAmmo},
        {"File", "DatabaseOneByte", [](const Folder& f) { fs::resize_file(f.Database(), 1); }, "is damaged",
         kNewGame, Others::Lost},
        {"File", "DatabaseGarbage", [](const Folder& f) { f.Write(f.Database(), std::string(20000, 'x')); },
         "is damaged", kNewGame, Others::Lost},
        {"File", "TableDropped", [](const Folder& f) { f.Sql("DROP TABLE prefs"); },
         "holds no preference table", kNewGame, Others::Lost},
        {"File", "CutToTheSchemaPage", [](const Folder& f) { f.TruncateToPages(1); },
         "nothing could be read back from the damaged store", kNewGame, Others::Lost},
        {"File", "RootPageZeroed", [](const Folder& f) { f.ZeroPage(2); },
         "nothing could be read back from the damaged store", kNewGame, Others::Lost},
        // The filler preferences sort last and were written last, so the last pages hold only them.
        {"File", "LastPageZeroed", [](const Folder& f) { f.ZeroPage(f.Pages()); },
         "could still be read from the damaged store", kCurrentCoins},
        {"File", "LastPageCutOff", [](const Folder& f) { f.TruncateToPages(f.Pages() - 1); },
         "could still be read from the damaged store", kCurrentCoins},
        // The folder's entries.
        {"Entries", "DatabaseIsAFolder", [](const Folder& f) { f.Replace(f.Database(), Directory); },
         "is damaged (not a regular file)", kNewGame, Others::Lost},
        {"Entries", "DatabaseIsAPipe", [](const Folder& f) { f.Replace(f.Database(), Fifo); },
         "is damaged (not a regular file)", kNewGame, Others::Lost},
        {"Entries", "DatabaseIsALink",
         [](const Folder& f) {
             fs::rename(f.Database(), f.Database().string() + "-elsewhere");
             LinkTo(f.Database().string() + "-elsewhere")(f.Database());
         },
         "is damaged (not a regular file)", kNewGame, Others::Lost},
        {"Entries", "WriteAheadLogIsAPipe", [](const Folder& f) { Fifo(f.Database().string() + "-wal"); },
         "is not a regular file; it was moved aside", kCurrentCoins},
        {"Entries", "ShipRecordLinksToASystemFile",
         [](const Folder& f) { f.Replace(f.ShipRecord(), LinkTo("/etc/passwd")); }, "is a symbolic link",
         kCurrentCoins, Others::Kept, kBackupAmmo},
        {"Entries", "ShipRecordLinksToADevice",
         [](const Folder& f) { f.Replace(f.ShipRecord(), LinkTo("/dev/zero")); }, "is a symbolic link",
         kCurrentCoins, Others::Kept, kBackupAmmo},
        {"Entries", "ShipRecordIsAPipe", [](const Folder& f) { f.Replace(f.ShipRecord(), Fifo); },
         "is not a regular file", kCurrentCoins, Others::Kept, kBackupAmmo},
        {"Entries", "ShipRecordIsAFolder", [](const Folder& f) { f.Replace(f.ShipRecord(), Directory); },
         "is not a regular file", kCurrentCoins, Others::Kept, kBackupAmmo},
        {"Entries", "ShipRecordFiveMegabytes",
         [](const Folder& f) { f.Write(f.ShipRecord(), "{\"x\":\"" + std::string(5 << 20, 'x') + "\"}"); },
         "more than the 4194304 it may hold", kCurrentCoins, Others::Kept, kBackupAmmo},
        {"Entries", "ShipRecordGoneBesideItsBackup", [](const Folder& f) { fs::remove(f.ShipRecord()); },
         "is missing but its backup is there", kCurrentCoins, Others::Kept, kBackupAmmo},
        {"Entries", "LogIsAPipe", [](const Folder& f) { Fifo(f.Log()); }, "cannot open log file",
         kCurrentCoins},
        {"Entries", "LogLinksToASystemFile", [](const Folder& f) { LinkTo("/etc/hostname")(f.Log()); },
         "cannot open log file", kCurrentCoins},
    };
    // Every page of the store zeroed in turn: what survives depends on which rows the page held
    // (a page inside a record's text is caught by the record reader, a page of the table by
    // SQLite), but something is always said, and what loads is always a whole version.
    for (int page = 1; page <= 10; ++page) {
        cases.push_back({"PageBoundaries", fmt::format("Page{}Zeroed", page),
                         [page](const Folder& f) { f.ZeroPage(page); }, "", kAnyVersion, Others::Either,
                         kCurrentAmmo});
    }
    return cases;
}

class DamagedSavesTest : public testing::SaveTest, public ::testing::WithParamInterface<Case> {
protected:
    // Two saves of the game and of the legacy ship record, the player record, a preference, and
    // preferences enough to fill several pages, written after (and sorting after) everything else.
    void SaveSomeProgress() {
        UseCatalogue({"A", "B"});
        StoreRecord(PlayedRecord());
        StoreRecord(NewerRecord());
        for (int ammo : {kBackupAmmo, kCurrentAmmo}) {
            PersistentData ship;
            ship.totalAmmo = ammo;
            ASSERT_TRUE(Records().Write("shipdata_0", WriteRecord(ship), StoreTarget::File));
        }
        ASSERT_TRUE(Records().Write("player_data", {{"totalStars", 7}}, StoreTarget::Preferences));
        ASSERT_TRUE(Prefs().SetInt("LastDailyRewardIndex", 4));
        for (int i = 0; i < 40; ++i)
            Prefs().SetString(fmt::format("zz-filler-{:03}", i), std::string(600, 'f'));
        engine_.reset();  // closes the store, as quitting the game does
    }
    void Launch() {
        MakeEngine();
        Log::OpenFile((fs::path(dataDir_) / "brisal.log").string());
        UseCatalogue({"A", "B"});
        ASSERT_TRUE(StartManager());
        shipAmmo_ = ShipAmmo();  // read as the legacy ship component reads it
        Frames(1);
    }
    void TearDown() override {
        Log::OpenFile("");
        SaveTest::TearDown();
    }

    bool Logged(const std::string& part) const {
        for (const LogLine& l : log_.Lines())
            if (l.level != LogLevel::Info && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::uintmax_t LargestFile() const {
        std::uintmax_t largest = 0;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(dataDir_, ec))
            if (entry.symlink_status(ec).type() == fs::file_type::regular)
                largest = std::max(largest, entry.file_size(ec));
        return largest;
    }
    int ShipAmmo() {
        const std::optional<json> ship = Records().Read("shipdata_0", StoreTarget::File, RecordKind::Object);
        return ship ? ship->value("totalAmmo", -1) : -1;
    }
    int shipAmmo_ = -1;

    bool OthersKept() {
        const std::optional<json> player = Records().Read("player_data", StoreTarget::Preferences);
        return player && player->value("totalStars", 0) == 7 && Prefs().GetInt("LastDailyRewardIndex") == 4;
    }
    void ExpectOthers(Others others) {
        const bool kept = OthersKept();
        if (others == Others::Kept) {
            EXPECT_TRUE(kept) << "the player record or the preference was lost";
        }
        if (others == Others::Lost) {
            EXPECT_FALSE(kept) << "expected to be lost, but read back";
        }
    }
};

TEST_P(DamagedSavesTest, LoadsWhatCanBeKeptAndSaysWhatWasLost) {
    const Case& c = GetParam();
    SaveSomeProgress();
    const Folder folder(dataDir_);
    c.damage(folder);
    if (HasFatalFailure()) return;
    const std::uintmax_t largestBefore = LargestFile();
    Launch();

    const int coins = SaveDataManager::GetCoins();
    const bool everythingKept = coins == kCurrentCoins && OthersKept() && shipAmmo_ == kCurrentAmmo;
    // A case with no line of its own may be silent only when nothing was lost (a page of a backup
    // nobody needed to read).
    if (c.logged.empty())
        EXPECT_TRUE(everythingKept || Logged("")) << "something was lost without a word";
    else
        EXPECT_TRUE(Logged(c.logged)) << "no warning or error with: " << c.logged;
    if (c.coins == kAnyVersion)
        EXPECT_TRUE(coins == kCurrentCoins || coins == kBackupCoins || coins == kNewGame) << coins;
    else
        EXPECT_EQ(coins, c.coins);
    if (coins == kNewGame) {
        EXPECT_TRUE(Logged("PreferenceStore:") || Logged("ObjectStore:"));
    }
    // The game can go on: a ship the catalogue lists, owned, is active.
    const SaveData& save = Record();
    ASSERT_TRUE(save.m_xShipData.count(save.m_selectedShipID)) << save.m_selectedShipID;
    EXPECT_TRUE(save.m_xShipData.at(save.m_selectedShipID).m_bUnlocked);
    ExpectOthers(c.others);
    if (c.others != Others::Either) {
        EXPECT_EQ(shipAmmo_, c.shipAmmo);
    }
    // Damaged bytes are kept as they were, never written out bigger.
    EXPECT_LE(LargestFile(), std::max<std::uintmax_t>(largestBefore, 1 << 20));
    // The damaged bytes are what was kept aside, not a stand-in for them.
    if (!c.setAside.empty()) {
        bool found = false;
        std::error_code sideEc;
        for (const auto& entry : fs::recursive_directory_iterator(dataDir_, sideEc))
            found = found || (entry.path().filename().string().find(".bad-") != std::string::npos &&
                              folder.Bytes(entry.path()) == c.setAside);
        EXPECT_TRUE(found) << "no file kept aside holds the damaged bytes";
    }
    // Nothing leaked out of a linked system file.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir_, ec))
        if (entry.symlink_status(ec).type() == fs::file_type::regular &&
            entry.path().filename().string().find(".bad-") != std::string::npos) {
            EXPECT_EQ(folder.Bytes(entry.path()).find("root:"), std::string::npos) << entry.path();
        }

    // What was loaded is what is stored now: the next launch finds nothing to mend.
    Restart();
    log_.Clear();
    UseCatalogue({"A", "B"});
    StartManager();
    Frames(1);
    EXPECT_EQ(SaveDataManager::GetCoins(), coins);
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0) << log_.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSavesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.group + "_" + info.param.name;
                         });

}  // namespace
}  // namespace brisal
