// The data folder under faults the player can cause or meet: a folder that cannot be searched, a
// name too long for the file system, a full disk at start, a file with a second name, a damaged
// value of the wrong kind. Each row: nothing throws or aborts, one line says what happened, and
// what was saved on disk is never written over.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/ObjectStore.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {
namespace {

using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
namespace fs = std::filesystem;

// Runs body in a child process (as an unprivileged user when asked, since root searches any
// folder) and returns its exit status: 0 for a clean return, 128 + the signal when it was killed.
int InChild(bool unprivileged, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        try {
            _exit(body());
        } catch (...) {
            _exit(91);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(StorageFaults, DataFoldersThatCannotBeUsedFallBackToMemoryWithOneLine) {
    struct Case {
        const char* name;
        std::function<std::string(const TempFolder&)> dataDir;
        bool unprivileged;
    };
    const Case cases[] = {
        {"UnderAFolderThatCannotBeSearched",
         [](const TempFolder& f) {
             fs::create_directories(f / "locked");
             fs::permissions(f.Path(), fs::perms::owner_all | fs::perms::others_exec);
             fs::permissions(f / "locked", fs::perms::none);
             return f / "locked/brisal";
         },
         true},
        {"WithAComponentOf300Characters", [](const TempFolder& f) { return f / std::string(300, 'd'); },
         false},
        {"WithAComponentOf300CharactersBelowIt",
         [](const TempFolder& f) { return f / (std::string(300, 'd') + "/brisal"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string dataDir = c.dataDir(folder);
        const int status = InChild(c.unprivileged, [&] {
            Log::SetEchoToStderr(false);
            LogCapture log;
            Storage storage(dataDir);
            if (storage.DirectoryUsable() || storage.ProgressSaved()) return 10;
            if (!log.ContainsSubstring("cannot create the data directory")) return 11;
            // The session goes on in memory.
            if (!storage.Preferences().SetInt("volume", 4) || storage.Preferences().GetInt("volume") != 4)
                return 12;
            if (storage.Objects().Write("progress", {{"level", 2}}, StoreTarget::File)) return 13;
            return 0;
        });
        EXPECT_EQ(status, 0) << "91 is an exception, 134 an abort";
        std::error_code ec;
        fs::permissions(folder / "locked", fs::perms::owner_all, ec);
    }
}

// Holds every file at the size it has, as a full disk does: nothing can grow, nothing new can be
// written. SIGXFSZ is ignored so a write that would grow a file fails as one on a full disk does.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

TEST(StorageFaults, AFullDiskAtStartReadsTheSaveAsItIsAndNeverWritesOverIt) {
    TempFolder folder;
    const std::string dataDir = folder / "data";
    {
        Storage storage(dataDir);
        ASSERT_TRUE(storage.Objects().Write("SaveData", {{"m_iCoins", 900}}, StoreTarget::Preferences));
        ASSERT_TRUE(storage.Objects().Write("shipdata_0", {{"totalAmmo", 77}}, StoreTarget::File));
        ASSERT_TRUE(storage.Preferences().SetInt("playsSinceFortuneWheel", 3));
    }
    const std::string prefsBefore = ReadBytes(fs::path(dataDir) / "prefs.sqlite");
    const std::string shipBefore = ReadBytes(fs::path(dataDir) / "records/shipdata_0.json");
    {
        LogCapture log;
        FullDisk full;
        Storage storage(dataDir);
        EXPECT_FALSE(storage.ProgressSaved());
        EXPECT_TRUE(storage.Preferences().IsReadOnlyCopy());
        EXPECT_TRUE(log.ContainsSubstring("progress cannot be saved this session"));
        // SQLite's own account of the failed write reaches the game's log.
        EXPECT_TRUE(log.ContainsSubstring("SQLite (")) << "SQLite's error log is not routed";
        // The save is there, as it was, and the game plays on with it.
        const std::optional<nlohmann::json> save =
            storage.Objects().Read("SaveData", StoreTarget::Preferences);
        ASSERT_TRUE(save.has_value());
        EXPECT_EQ(save->value("m_iCoins", -1), 900);
        EXPECT_EQ(storage.Preferences().GetInt("playsSinceFortuneWheel"), 3);
        EXPECT_TRUE(storage.Preferences().SetInt("playsSinceFortuneWheel", 4));
        EXPECT_EQ(storage.Preferences().GetInt("playsSinceFortuneWheel"), 4);
        // A fresh game written over it later in the session reaches neither file.
        EXPECT_TRUE(storage.Objects().Write("SaveData", {{"m_iCoins", 0}}, StoreTarget::Preferences));
        EXPECT_FALSE(storage.Objects().Write("shipdata_0", {{"totalAmmo", 0}}, StoreTarget::File));
        EXPECT_EQ(
            log.Count("ObjectStore: the saved game cannot be written this session; the record files in " +
                      (fs::path(dataDir) / "records").string() + " are left as they are"),
            1);
        EXPECT_FALSE(storage.Objects().Write("shipdata_1", {{"totalAmmo", 0}}, StoreTarget::File));
        storage.Objects().Commit();
    }
    EXPECT_EQ(ReadBytes(fs::path(dataDir) / "prefs.sqlite"), prefsBefore);
    EXPECT_EQ(ReadBytes(fs::path(dataDir) / "records/shipdata_0.json"), shipBefore);
    // With room again the next launch reads the save it had.
    Storage again(dataDir);
    EXPECT_TRUE(again.ProgressSaved());
    EXPECT_EQ(again.Objects().Read("SaveData", StoreTarget::Preferences)->value("m_iCoins", -1), 900);
    EXPECT_EQ(again.Preferences().GetInt("playsSinceFortuneWheel"), 3);
}

TEST(StorageFaults, ADiskThatFillsUpMidSessionIsSaidOnceAndTheStoreKeepsItsLastGoodWrite) {
    TempFolder folder;
    const std::string dataDir = folder / "data";
    Storage storage(dataDir);
    ASSERT_TRUE(storage.Preferences().SetInt("playsSinceFortuneWheel", 3));
    LogCapture log;
    {
        FullDisk full;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(storage.Preferences().SetString("filler", std::string(20000, 'f')));
    }
    EXPECT_FALSE(storage.ProgressSaved());
    int said = 0;
    for (const LogLine& l : log.Lines())
        said += l.text.find("progress cannot be saved this session") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(storage.Preferences().GetInt("playsSinceFortuneWheel"), 3);
}

// A record's file is only ever replaced by a rename, so a second name for it (a hard link made
// by hand, or by the game's own backup) keeps the old bytes: nothing is written through it.
TEST(StorageFaults, ARecordWithASecondNameIsReplacedNotWrittenThrough) {
    TempFolder folder;
    const std::string dataDir = folder / "data";
    Storage storage(dataDir);
    ASSERT_TRUE(storage.Objects().Write("shipdata_0", {{"totalAmmo", 60}}, StoreTarget::File));
    const fs::path record = fs::path(dataDir) / "records/shipdata_0.json";
    const fs::path other = folder / "someone-elses-file";
    fs::create_hard_link(record, other);
    const std::string otherBefore = ReadBytes(other);
    ASSERT_TRUE(storage.Objects().Write("shipdata_0", {{"totalAmmo", 77}}, StoreTarget::File));
    EXPECT_EQ(ReadBytes(other), otherBefore);
    EXPECT_EQ(storage.Objects().Read("shipdata_0", StoreTarget::File)->value("totalAmmo", -1), 77);
}

}  // namespace
}  // namespace brisal
