/*
 * Exercises ObjectStore against a real Storage in a temporary folder, for records kept as files
 * and as preferences. The target-parameterised tests write a record once or twice, put broken
 * bytes in its place, then check what the next read or write returns, what it logs and which
 * damaged bytes it keeps in side files. The second write matters: it turns the first version into
 * the backup that recovery falls back on. Reopening builds a new Storage on the same folder, so
 * whatever is read afterwards must have come from disk.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/storage/ObjectStore.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {

// Found by the test framework next to StoreTarget; this file's tables run once per target.
static void PrintTo(StoreTarget target, std::ostream* os) {
    *os << StoreTargetName(target);
}

namespace {

using nlohmann::json;
using storage_test::FilesContaining;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
namespace fs = std::filesystem;

class ObjectStoreTest : public testing::Test {
protected:
    // Runs after the members are initialised, so the folder exists and the log is being captured
    // by the time the first Storage opens.
    ObjectStoreTest() { Reopen(); }

    void Reopen() {
        // Closes the old store before the new one opens. Assigning the new pointer directly would
        // construct the second Storage while the first still held the same folder.
        storage_.reset();
        storage_ = std::make_unique<Storage>(folder_.Path().string());
    }
    ObjectStore& Objects() { return storage_->Objects(); }
    fs::path RecordsFolder() const { return folder_.Path() / "records"; }

    // Replaces the stored bytes of a record behind the store's back.
    // A file is replaced, not edited in place: a restored record shares its backup's contents.
    void Damage(const std::string& key, StoreTarget target, const std::string& bytes) {
        if (target == StoreTarget::File) {
            fs::remove(RecordsFolder() / *ObjectStore::FileNameForKey(key));
            WriteBytes(RecordsFolder() / *ObjectStore::FileNameForKey(key), bytes);
        } else {
            // Goes through the preferences of the open Storage, so the object store meets the
            // broken bytes on its next access without being reopened.
            storage_->Preferences().SetString(ObjectStore::PreferenceKeyFor(key), bytes);
        }
    }
    void DamageBackup(const std::string& key, StoreTarget target, const std::string& bytes) {
        if (target == StoreTarget::File) {
            // A backup file sits beside its record and has the same name plus ".bak".
            WriteBytes(RecordsFolder() / (*ObjectStore::FileNameForKey(key) + ".bak"), bytes);
        } else {
            storage_->Preferences().SetString(ObjectStore::PreferenceBackupKeyFor(key), bytes);
        }
    }
    // Searches the whole data folder because damaged bytes from either target end up as files,
    // including those of a record that lived in the preferences.
    std::vector<fs::path> SideFiles() const { return FilesContaining(folder_.Path(), ".bad-"); }

    TempFolder folder_;
    LogCapture log_;
    // Declared last so it is destroyed first: the store closes while the log capture and the
    // folder still exist.
    std::unique_ptr<Storage> storage_;
};

class ObjectStoreTargetTest : public ObjectStoreTest, public testing::WithParamInterface<StoreTarget> {
protected:
    StoreTarget Target() const { return GetParam(); }
};

const json kVersion1 = {{"coins", 100}, {"ships", {"Hawk"}}};
const json kVersion2 = {{"coins", 250}, {"ships", {"Hawk", "Kite"}}, {"name", "Ace ✓"}};
// Cut off inside a string, as an interrupted write might leave it, so no JSON parser accepts it.
const std::string kTorn = R"({"coins": 250, "ships": ["Ha)";

TEST_P(ObjectStoreTargetTest, RecordsSurviveReopening) {
    // One value of each root kind. The stored null matters most: it must come back as a JSON null,
    // which differs from the std::nullopt that means no record.
    const std::pair<std::string, json> records[] = {
        {"progress", {{"level", 3}, {"nested", {{"deep", {1, 2.5, nullptr, true}}}}}},
        {"empty object", json::object()},
        {"a number", 42},
        {"a string", "text with \"quotes\" and \n newline"},
        {"null", nullptr},
    };
    for (const auto& [key, value] : records) EXPECT_TRUE(Objects().Write(key, value, Target())) << key;
    Reopen();
    for (const auto& [key, value] : records) {
        EXPECT_TRUE(Objects().Exists(key, Target())) << key;
        EXPECT_EQ(Objects().Read(key, Target()), value) << key;
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_P(ObjectStoreTargetTest, TargetsAreSeparate) {
    Objects().Write("progress", kVersion1, Target());
    StoreTarget other = Target() == StoreTarget::File ? StoreTarget::Preferences : StoreTarget::File;
    EXPECT_FALSE(Objects().Exists("progress", other));
    EXPECT_EQ(Objects().Read("never written", Target()), std::nullopt);
}

TEST_P(ObjectStoreTargetTest, OverwriteAndRemove) {
    Objects().Write("progress", kVersion1, Target());
    Objects().Write("progress", kVersion2, Target());
    EXPECT_EQ(Objects().Read("progress", Target()), kVersion2);
    EXPECT_TRUE(Objects().Remove("progress", Target()));
    EXPECT_FALSE(Objects().Exists("progress", Target()));
    // Removing a record that is already gone counts as success.
    EXPECT_TRUE(Objects().Remove("progress", Target()));
    // The overwrite had left a backup, so reopening also shows that neither the removal nor that
    // backup is undone by a fresh start.
    Reopen();
    EXPECT_FALSE(Objects().Exists("progress", Target()));
}

TEST_P(ObjectStoreTargetTest, DamagedRecordIsReplacedByItsBackup) {
    Objects().Write("progress", kVersion1, Target());
    Objects().Write("progress", kVersion2, Target());
    Damage("progress", Target(), kTorn);

    EXPECT_EQ(Objects().Read("progress", Target()), kVersion1);
    // One error line covers the whole recovery: which record, what was wrong, where it was stored
    // and how it ended.
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_TRUE(log_.ContainsSubstring("record 'progress'"));
    EXPECT_TRUE(log_.ContainsSubstring("does not parse"));
    // A preference record has no file of its own, so the message names the database that holds it.
    EXPECT_TRUE(log_.ContainsSubstring(Target() == StoreTarget::File ? "progress.json" : "prefs.sqlite"));
    EXPECT_TRUE(log_.ContainsSubstring("restored from its backup"));
    std::vector<fs::path> kept = SideFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), kTorn);

    // The backup took the record's place for good: no more complaints, also after reopening.
    log_.Clear();
    Reopen();
    EXPECT_EQ(Objects().Read("progress", Target()), kVersion1);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_P(ObjectStoreTargetTest, DamagedRecordWithoutBackupIsAbsent) {
    // A single write has no earlier version to keep, so there is no backup to restore.
    Objects().Write("progress", kVersion1, Target());
    Damage("progress", Target(), kTorn);

    EXPECT_EQ(Objects().Read("progress", Target()), std::nullopt);
    EXPECT_TRUE(log_.ContainsSubstring("has no usable backup; treating it as absent"));
    std::vector<fs::path> kept = SideFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), kTorn);

    // The read above already moved the damaged bytes away. From here on the record is simply
    // missing, which is no error, and the key can be written again.
    log_.Clear();
    EXPECT_FALSE(Objects().Exists("progress", Target()));
    EXPECT_TRUE(log_.Errors().empty());
    EXPECT_TRUE(Objects().Write("progress", kVersion2, Target()));
    EXPECT_EQ(Objects().Read("progress", Target()), kVersion2);
}

TEST_P(ObjectStoreTargetTest, DamagedRecordAndBackupAreBothKeptAside) {
    Objects().Write("progress", kVersion1, Target());
    Objects().Write("progress", kVersion2, Target());
    Damage("progress", Target(), kTorn);
    DamageBackup("progress", Target(), "");

    EXPECT_EQ(Objects().Read("progress", Target()), std::nullopt);
    // One side file for the record and one for its backup, since neither could be used.
    EXPECT_EQ(SideFiles().size(), 2u);
    EXPECT_TRUE(log_.ContainsSubstring("treating it as absent"));
}

// A damaged record is not a good version, so writing over it keeps the older good backup.
TEST_P(ObjectStoreTargetTest, WriteOverDamagedRecordKeepsTheGoodBackup) {
    const json version3 = {{"coins", 999}};
    Objects().Write("progress", kVersion1, Target());
    Objects().Write("progress", kVersion2, Target());
    Damage("progress", Target(), kTorn);
    EXPECT_TRUE(Objects().Write("progress", version3, Target()));
    // The write itself found the torn bytes and set them aside; no read was needed first.
    EXPECT_EQ(SideFiles().size(), 1u);
    EXPECT_EQ(Objects().Read("progress", Target()), version3);

    Damage("progress", Target(), "{");
    // The backup is still version 1. Had the write taken the torn bytes as the previous version,
    // this read would find nothing usable and return std::nullopt.
    EXPECT_EQ(Objects().Read("progress", Target()), kVersion1);
}

// A reader that needs an object treats any other value as damage and takes the backup; an object
// written over such a value keeps the older backup, since the value was no version of the record.
TEST_P(ObjectStoreTargetTest, AValueOfTheWrongKindIsSetAsideAndNeverBecomesTheBackup) {
    Objects().Write("progress", kVersion1, Target());
    Objects().Write("progress", kVersion2, Target());
    Damage("progress", Target(), "[1, 2]");
    // Without a required kind, any JSON that parses is a valid record, so the array is returned
    // and nothing is logged.
    EXPECT_EQ(Objects().Read("progress", Target()), json({1, 2}));
    EXPECT_TRUE(log_.Errors().empty());

    // Writing an object checks the kind of the value it replaces. The array goes to a side file
    // instead of into the backup, which stays at version 1.
    EXPECT_TRUE(Objects().Write("progress", {{"coins", 5}}, Target()));
    EXPECT_TRUE(log_.ContainsSubstring("is an array, not an object"));
    Damage("progress", Target(), "{");
    EXPECT_EQ(Objects().Read("progress", Target(), RecordKind::Object), kVersion1);

    Damage("progress", Target(), "\"text\"");
    log_.Clear();
    // The second recovery from the same backup: restoring a record does not use its backup up.
    EXPECT_EQ(Objects().Read("progress", Target(), RecordKind::Object), kVersion1);
    EXPECT_TRUE(log_.ContainsSubstring("is a string, not an object"));
    // One each for the array, the lone brace and the string.
    EXPECT_EQ(SideFiles().size(), 3u);
}

// A backup left from before a removal must never come back as the record.
TEST_P(ObjectStoreTargetTest, RemovedRecordsBackupNeverReturns) {
    Objects().Write("progress", kVersion1, Target());
    Objects().Write("progress", kVersion2, Target());
    Objects().Remove("progress", Target());
    // This is a first write again, so it has no previous version. If the removal had left version
    // 1 behind as a backup, the read below would bring it back.
    Objects().Write("progress", {{"coins", 5}}, Target());
    Damage("progress", Target(), kTorn);
    EXPECT_EQ(Objects().Read("progress", Target()), std::nullopt);
}

TEST_P(ObjectStoreTargetTest, ReadIntoMergesStoredFieldsOverDefaults) {
    Objects().Write("settings", {{"volume", 3}, {"controls", {{"invert", true}}}}, Target());
    json settings = {{"volume", 8}, {"controls", {{"invert", false}, {"sensitivity", 0.5}}}, {"newField", 1}};
    EXPECT_TRUE(Objects().ReadInto("settings", settings, Target()));
    // The merge goes into nested objects: "invert" comes from the store while its neighbour
    // "sensitivity" keeps the default. Replacing "controls" as a whole would lose it, and
    // "newField" shows that fields unknown to an older record survive.
    EXPECT_EQ(settings,
              json({{"volume", 3}, {"controls", {{"invert", true}, {"sensitivity", 0.5}}}, {"newField", 1}}));

    json untouched = {{"volume", 8}};
    EXPECT_FALSE(Objects().ReadInto("missing", untouched, Target()));
    EXPECT_EQ(untouched, json({{"volume", 8}}));
}

TEST_P(ObjectStoreTargetTest, RejectedWritesLeaveTheRecordAlone) {
    Objects().Write("progress", kVersion1, Target());
    // The byte 0xff cannot occur in UTF-8, so encoding fails and the stored version must remain
    // readable.
    EXPECT_FALSE(Objects().Write("progress", json("bad utf-8 \xff"), Target()));
    EXPECT_TRUE(log_.ContainsSubstring("cannot be encoded as JSON"));
    EXPECT_EQ(Objects().Read("progress", Target()), kVersion1);

    EXPECT_FALSE(Objects().Write("", kVersion1, Target()));
    EXPECT_TRUE(log_.ContainsSubstring("non-empty key"));
}

// The generator puts the target's name into each test name, so a failure shows which target it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Targets, ObjectStoreTargetTest,
                         testing::Values(StoreTarget::Preferences, StoreTarget::File),
                         [](const auto& info) { return std::string(StoreTargetName(info.param)); });

// Keys come from game code and may hold anything; none may name a file outside the records folder,
// and no two keys may share a file.
TEST_F(ObjectStoreTest, OddKeysStayInsideTheRecordsFolder) {
    // Several neighbours are here to collide under a careless mapping: "%41" is the percent escape
    // of "A", and the last two keys differ only in their final character, so plain truncation
    // would merge them. The explicit length of 8 keeps the embedded NUL; without it the string
    // would end there and equal the next key.
    const std::string keys[] = {
        "../escape",
        "../../../../tmp/escape",
        "/absolute",
        "a/b/c",
        "..",
        ".",
        "back\\slash",
        std::string("nul\0byte", 8),
        std::string("nul", 3),
        "name",
        "name.json",
        "name.json.bak",
        "%41",
        "A",
        "spaces and ünïcode",
        "tab\tand\nnewline",
        std::string(1000, 'x'),
        std::string(999, 'x') + "y",
    };
    for (StoreTarget target : {StoreTarget::File, StoreTarget::Preferences}) {
        for (const std::string& key : keys) EXPECT_TRUE(Objects().Write(key, {{"key", key}}, target));
    }
    // Reading starts only after all keys are written, and each value holds its own key. Two keys
    // sharing a place would therefore show up as the wrong value.
    for (StoreTarget target : {StoreTarget::File, StoreTarget::Preferences}) {
        for (const std::string& key : keys) EXPECT_EQ(Objects().Read(key, target), json({{"key", key}}));
    }

    std::vector<fs::path> recordFiles = FilesContaining(folder_.Path(), ".json");
    std::vector<fs::path> files;
    for (const fs::path& path : recordFiles) {
        EXPECT_EQ(path.parent_path(), RecordsFolder()) << path;
        // The search matches ".json" anywhere in a name, so a name that merely contains it, such
        // as a ".json.bak" backup, is left out of the count.
        if (path.extension() == ".json") files.push_back(path);
    }
    // One file per key; a smaller number would mean that two keys share one.
    EXPECT_EQ(files.size(), std::size(keys));
    for (const std::string& key : keys) {
        std::string name = *ObjectStore::FileNameForKey(key);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\0'), std::string::npos);
        // Even the 1000-character keys must give short names, leaving room for suffixes such as
        // ".bak" below the 255-byte limit common to file systems.
        EXPECT_LT(name.size(), 200u);
    }
    // This is where "../escape" would land if it were joined to the records folder unchanged.
    EXPECT_FALSE(fs::exists(folder_.Path() / "escape.json"));
    EXPECT_FALSE(fs::exists(folder_.Path().parent_path() / "escape.json"));
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ObjectStoreTest, RemoveAllClearsRecordsOfBothTargetsButNotPreferences) {
    for (StoreTarget target : {StoreTarget::File, StoreTarget::Preferences}) {
        Objects().Write("progress", kVersion1, target);
        // The second write gives "progress" a backup in each target, so the test covers backups as
        // well as records.
        Objects().Write("progress", kVersion2, target);
        Objects().Write("settings", kVersion1, target);
    }
    storage_->Preferences().SetInt("volume", 3);
    storage_->Preferences().SetInt("brisal.record", 1);  // looks like a record key, but is not one

    EXPECT_TRUE(Objects().RemoveAll());
    for (StoreTarget target : {StoreTarget::File, StoreTarget::Preferences}) {
        EXPECT_FALSE(Objects().Exists("progress", target));
        EXPECT_FALSE(Objects().Exists("settings", target));
    }
    // Backup names contain ".json" too, so an empty result means the backup files are gone as
    // well.
    EXPECT_TRUE(FilesContaining(RecordsFolder(), ".json").empty());
    EXPECT_FALSE(storage_->Preferences().HasKey(ObjectStore::PreferenceBackupKeyFor("progress")));
    EXPECT_EQ(storage_->Preferences().GetInt("volume"), 3);
    EXPECT_EQ(storage_->Preferences().GetInt("brisal.record"), 1);
}

}  // namespace
}  // namespace brisal
