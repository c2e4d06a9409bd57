/*
 * Exercises PreferenceStore, which keeps integers and strings by key in an SQLite file,
 * prefs.sqlite, inside a temporary folder. Tests that check persistence close one store at the end
 * of an inner block and open another on the same folder. The damage tests fill a database, close
 * it, spoil the file with a function given as the test parameter, and expect the next store to
 * move it aside and start empty. Where no database can be created at all, the store is expected to
 * work from memory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "TestNames.h"
#include "platform/engine/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {
namespace {

using storage_test::FilesContaining;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

// Opens no store itself, so a test can prepare or spoil the folder before the first one is
// constructed.
class PreferenceStoreTest : public testing::Test {
protected:
    std::string DataDir() const { return folder_.Path().string(); }
    std::string DatabaseFile() const { return folder_ / "prefs.sqlite"; }

    TempFolder folder_;
    LogCapture log_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
    const std::pair<std::string, int> ints[] = {
        {"zero", 0}, {"negative", -42}, {"max", INT_MAX}, {"min", INT_MIN}};
    // The length of 3 keeps the embedded NUL and the "b" after it, so a store that treated values
    // as C strings would return a shorter one.
    const std::pair<std::string, std::string> strings[] = {{"empty", ""},
                                                           {"plain", "hello"},
                                                           {"unicode", "héllo ✓"},
                                                           {"embedded nul", std::string("a\0b", 3)},
                                                           {"quotes", "it's \"quoted\""}};
    {
        PreferenceStore prefs(DataDir());
        ASSERT_TRUE(prefs.IsPersistent());
        for (const auto& [key, value] : ints) EXPECT_TRUE(prefs.SetInt(key, value));
        for (const auto& [key, value] : strings) EXPECT_TRUE(prefs.SetString(key, value));
    }
    PreferenceStore prefs(DataDir());
    // The default 7 is none of the stored numbers, so a lost value cannot pass for a stored one.
    // The string default below works the same way.
    for (const auto& [key, value] : ints) EXPECT_EQ(prefs.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(prefs.GetString(key, "default"), value) << key;
    EXPECT_EQ(prefs.GetInt("never set", 7), 7);
    EXPECT_EQ(prefs.GetString("never set", "fallback"), "fallback");
    EXPECT_TRUE(log_.Errors().empty());
    // Reading a key that was never set is normal and must not cause a warning.
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PreferenceStoreTest, WrongTypeReadsReturnTheDefaultWithAWarning) {
    PreferenceStore prefs(DataDir());
    prefs.SetString("name", "Ace");
    prefs.SetInt("coins", 250);

    // The caller's default comes back; the string is not converted to a number.
    EXPECT_EQ(prefs.GetInt("name", 7), 7);
    EXPECT_TRUE(log_.ContainsSubstring("'name' holds a string, not an integer"));
    EXPECT_EQ(prefs.GetString("coins", "none"), "none");
    EXPECT_TRUE(log_.ContainsSubstring("'coins' holds an integer, not a string"));
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 2);
    // The stored values are untouched by the bad reads.
    EXPECT_EQ(prefs.GetString("name"), "Ace");
    EXPECT_EQ(prefs.GetInt("coins"), 250);
}

TEST_F(PreferenceStoreTest, WritingAnotherTypeReplacesTheValue) {
    PreferenceStore prefs(DataDir());
    prefs.SetInt("slot", 1);
    // A key holds one value of one type. Had the integer stayed, the string read would return its
    // default.
    prefs.SetString("slot", "one");
    EXPECT_EQ(prefs.GetString("slot"), "one");
    prefs.SetInt("slot", 2);
    EXPECT_EQ(prefs.GetInt("slot"), 2);
}

TEST_F(PreferenceStoreTest, DeletionsArePersisted) {
    {
        PreferenceStore prefs(DataDir());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.DeleteKey("a"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(prefs.DeleteKey("not there"));
    }
    {
        // A second store sees the single deletion and then deletes everything; a third one
        // confirms that this reached the disk too.
        PreferenceStore prefs(DataDir());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.HasKey("b"));
        EXPECT_TRUE(prefs.DeleteAll());
    }
    PreferenceStore prefs(DataDir());
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

// Keys and values reach SQLite only as bound parameters, so SQL or pattern characters are data.
TEST_F(PreferenceStoreTest, KeysAreNeverReadAsSql) {
    PreferenceStore prefs(DataDir());
    prefs.SetInt("keep", 1);
    const std::string hostile = "x'); DROP TABLE prefs; --";
    EXPECT_TRUE(prefs.SetString(hostile, "'; DELETE FROM prefs; --"));
    EXPECT_EQ(prefs.GetString(hostile), "'; DELETE FROM prefs; --");
    EXPECT_EQ(prefs.GetInt("keep"), 1);

    // In an SQL LIKE pattern "_" stands for any one character and "%" for any run of them. Read as
    // a pattern, "a_" followed by a wildcard would also delete "axb" and "a%c"; as a literal
    // prefix it matches only "a_b".
    prefs.SetInt("a_b", 1);
    prefs.SetInt("axb", 2);
    prefs.SetInt("a%c", 3);
    EXPECT_FALSE(prefs.HasKey("a%"));
    EXPECT_TRUE(prefs.DeleteKeysWithPrefix("a_"));
    EXPECT_FALSE(prefs.HasKey("a_b"));
    EXPECT_TRUE(prefs.HasKey("axb"));
    EXPECT_TRUE(prefs.HasKey("a%c"));
}

TEST_F(PreferenceStoreTest, TransactionLandsWholeOrNotAtAll) {
    PreferenceStore prefs(DataDir());
    EXPECT_TRUE(prefs.Transaction([&] {
        prefs.SetInt("first", 1);
        prefs.SetInt("second", 2);
    }));
    EXPECT_EQ(prefs.GetInt("first") + prefs.GetInt("second"), 3);

    // The exception must pass through to the caller after the changes are rolled back: "first"
    // returns from 10 to 1 and "third" disappears.
    EXPECT_THROW(prefs.Transaction([&] {
        prefs.SetInt("first", 10);
        prefs.SetInt("third", 3);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(prefs.GetInt("first"), 1);
    EXPECT_FALSE(prefs.HasKey("third"));
    // The store is usable again afterwards.
    EXPECT_TRUE(prefs.SetInt("third", 3));
}

struct DamageCase {
    const char* name;
    // Called with the path of a closed database, which it spoils in place.
    void (*damage)(const std::string& databaseFile);
};

// Found by the test framework through the parameter's namespace; without it a failure would print
// the struct as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << "database damaged by " << c.name;
}

void WriteGarbage(const std::string& file) {
    std::string text;
    // Makes 4600 bytes that do not begin with SQLite's file signature.
    for (int i = 0; i < 200; ++i) text += "this is not a database ";
    WriteBytes(file, text);
}

void BreakPages(const std::string& file) {
    // A real database whose pages after the header page are overwritten.
    std::string bytes = ReadBytes(file);
    // Requires more than two pages of 4096 bytes, SQLite's default size, so that there is real
    // content after the first page to break.
    ASSERT_GT(bytes.size(), 8192u);
    // The first page keeps its valid header, so the file still looks like a database and the
    // damage lies deeper. The cast keeps the low byte: offset 4096 gives 0xA5 and offset 4097
    // gives 0xBA.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    WriteBytes(file, bytes);
}

void TruncateToHalfAHeader(const std::string& file) {
    // An SQLite header is 100 bytes long, so 50 bytes leave a correct beginning and nothing
    // usable.
    WriteBytes(file, ReadBytes(file).substr(0, 50));
}

class DamagedDatabaseTest : public PreferenceStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabaseTest, IsMovedAsideAndAFreshStoreStarts) {
    {
        PreferenceStore prefs(DataDir());
        // 400 values of 40 characters are 16000 bytes before keys and overhead, enough for the
        // size BreakPages insists on.
        for (int i = 0; i < 400; ++i) prefs.SetString("filler" + std::to_string(i), std::string(40, 'f'));
    }
    GetParam().damage(DatabaseFile());
    // Taken before the next store opens, to compare with the file that is moved aside.
    const std::string damagedBytes = ReadBytes(DatabaseFile());

    {
        PreferenceStore prefs(DataDir());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_TRUE(log_.ContainsSubstring("is damaged"));
        EXPECT_TRUE(log_.ContainsSubstring("starting a fresh one"));
        EXPECT_FALSE(prefs.HasKey("filler0"));
        EXPECT_TRUE(prefs.SetInt("after", 5));
    }
    std::vector<std::filesystem::path> kept = FilesContaining(folder_.Path(), "prefs.sqlite.bad-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), damagedBytes);

    log_.Clear();
    // The fresh database is an ordinary one: it keeps its value and opens without another
    // complaint.
    PreferenceStore reopened(DataDir());
    EXPECT_EQ(reopened.GetInt("after"), 5);
    EXPECT_TRUE(log_.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDatabaseTest,
                         testing::Values(DamageCase{"Garbage", WriteGarbage},
                                         DamageCase{"BrokenPages", BreakPages},
                                         DamageCase{"TruncatedHeader", TruncateToHalfAHeader}),
                         test_names::ByName{});

TEST_F(PreferenceStoreTest, SomethingElseInThePlaceOfTheDatabaseIsMovedAside) {
    // A directory under the database's name cannot be opened as a file, yet it is handled like a
    // damaged database.
    std::filesystem::create_directory(DatabaseFile());
    PreferenceStore prefs(DataDir());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_TRUE(log_.ContainsSubstring("is damaged (not a regular file)"));
    EXPECT_TRUE(prefs.SetInt("works", 1));
    EXPECT_EQ(prefs.GetInt("works"), 1);
}

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemory) {
    // A regular file stands where a parent folder is needed, so the data folder cannot be created,
    // whatever the user's permissions.
    WriteBytes(folder_ / "a file", "x");
    PreferenceStore prefs(folder_ / "a file/inside");
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_TRUE(log_.ContainsSubstring("kept in memory only"));
    EXPECT_TRUE(prefs.SetInt("volume", 8));
    EXPECT_EQ(prefs.GetInt("volume"), 8);
    // Transactions must work in memory too, so callers need no separate path for a session that
    // cannot be saved.
    EXPECT_TRUE(prefs.Transaction([&] { prefs.SetString("name", "Ace"); }));
    EXPECT_EQ(prefs.GetString("name"), "Ace");
}

}  // namespace
}  // namespace brisal
