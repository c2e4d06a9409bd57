/*
 * Checks what Storage leaves on disk and how it copes when its data directory is missing or cannot
 * be made, and where the default directory lies. The tests write through the preference and record
 * interfaces, then judge the outcome by the files, by a second Storage on the same directory, or
 * by the captured log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/engine/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {
namespace {

using nlohmann::json;
using storage_test::TempFolder;
using storage_test::WriteBytes;
namespace fs = std::filesystem;

TEST(Storage, CreatesAMissingDataDirectory) {
    TempFolder folder;
    const std::string dataDir = folder / "nested/data";
    {
        // The inner block ends this Storage before the files are looked at and a second one opens
        // the same directory.
        Storage storage(dataDir);
        EXPECT_TRUE(storage.DirectoryUsable());
        EXPECT_TRUE(storage.Preferences().SetInt("volume", 4));
        EXPECT_TRUE(storage.Objects().Write("progress", {{"level", 2}}, StoreTarget::File));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(dataDir) / "prefs.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(dataDir) / "records" / "progress.json"));
    Storage reopened(dataDir);
    EXPECT_EQ(reopened.Preferences().GetInt("volume"), 4);
}

TEST(Storage, UnusableDataDirectoryIsReportedAndNothingCrashes) {
    TempFolder folder;
    // A regular file stands where a parent directory is needed, so creating "a file/data" fails
    // even for a user with full permissions.
    WriteBytes(folder / "a file", "x");
    LogCapture log;
    Storage storage(folder / "a file/data");

    EXPECT_FALSE(storage.DirectoryUsable());
    EXPECT_TRUE(log.ContainsSubstring("cannot create the data directory"));
    EXPECT_FALSE(storage.Preferences().IsPersistent());
    // Preferences still take and return values without a usable directory, they just do not
    // persist. File records have no such fallback: the write returns false and a later read finds
    // nothing.
    EXPECT_TRUE(storage.Preferences().SetInt("volume", 4));
    EXPECT_EQ(storage.Preferences().GetInt("volume"), 4);
    EXPECT_FALSE(storage.Objects().Write("progress", {{"level", 2}}, StoreTarget::File));
    EXPECT_TRUE(log.ContainsSubstring("cannot write record 'progress'"));
    EXPECT_EQ(storage.Objects().Read("progress", StoreTarget::File), std::nullopt);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // A variable that was not set leaves old_ empty, and the destructor then unsets it instead
        // of setting it to an empty string.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Storage, DefaultDataDirectoryIsPerUserUnderTheDataHome) {
    TempFolder folder;
    ScopedEnv dataHome("XDG_DATA_HOME", folder.Path().string());
    const std::string dir = DefaultDataDirectory();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the directory begins with the data home.
    EXPECT_EQ(dir.rfind(folder.Path().string(), 0), 0u) << dir;
    EXPECT_TRUE(dir.ends_with("brisal")) << dir;
    EXPECT_NE(dir.back(), '/');
}

}  // namespace
}  // namespace brisal
