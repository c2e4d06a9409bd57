// A writer process is killed at random instants while it saves, again and again; after each kill
// the store must reopen cleanly and every record must be one whole version: the last one whose
// write returned, or the one being written. Never a mix, never missing once written, never
// damaged (no recovery may be needed either).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>

#include "platform/engine/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {
namespace {

using nlohmann::json;

constexpr int kTargets = 2;
constexpr StoreTarget kTargetList[kTargets] = {StoreTarget::Preferences, StoreTarget::File};
constexpr int kKeys = 3;
constexpr int kRounds = 80;

// Written by the writer, read by the test after each kill; lives in memory both processes share.
struct Progress {
    std::atomic<std::int64_t> started[kTargets][kKeys];
    std::atomic<std::int64_t> finished[kTargets][kKeys];
    std::atomic<std::int64_t> counterStarted;
    std::atomic<std::int64_t> counterFinished;
};

std::string KeyName(int k) {
    return "record-" + std::to_string(k);
}

// Every field repeats the version in its own way, and the size changes with it, so a record made
// of two versions cannot pass VersionOf.
json RecordFor(std::int64_t version) {
    json list = json::array();
    for (std::int64_t i = 0; i < 1 + version % 40; ++i) list.push_back(version);
    return {{"version", version},
            {"list", list},
            {"label", "v" + std::to_string(version)},
            {"pad", std::string(64 + (version % 200) * 97, static_cast<char>('a' + version % 26))},
            {"tail", version}};
}

std::optional<std::int64_t> VersionOf(const json& record) {
    if (!record.is_object() || !record.contains("version") || !record["version"].is_number_integer())
        return std::nullopt;
    std::int64_t version = record["version"];
    if (record != RecordFor(version)) return std::nullopt;
    return version;
}

[[noreturn]] void WriteUntilKilled(const std::string& dataDir, Progress& progress, std::int64_t first) {
    Log::SetEchoToStderr(false);
    alarm(30);  // a writer whose test died must not run on
    Storage storage(dataDir);
    for (std::int64_t version = first;; ++version) {
        for (int t = 0; t < kTargets; ++t) {
            for (int k = 0; k < kKeys; ++k) {
                progress.started[t][k] = version;
                storage.Objects().Write(KeyName(k), RecordFor(version), kTargetList[t]);
                progress.finished[t][k] = version;
            }
        }
        progress.counterStarted = version;
        storage.Preferences().SetInt("counter", static_cast<int>(version));
        progress.counterFinished = version;
    }
}

// True when the kill landed inside a write. Afterwards the versions found become the ones the next
// round must find, since an interrupted write may or may not have landed.
bool CheckStoreAfterKill(const std::string& dataDir, Progress& progress) {
    LogCapture log;
    Storage storage(dataDir);
    bool interrupted = false;
    for (int t = 0; t < kTargets; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            const std::int64_t started = progress.started[t][k], finished = progress.finished[t][k];
            interrupted = interrupted || started != finished;
            SCOPED_TRACE(testing::Message() << StoreTargetName(kTargetList[t]) << " " << KeyName(k)
                                            << " started " << started << " finished " << finished);
            std::optional<json> record = storage.Objects().Read(KeyName(k), kTargetList[t]);
            if (!record) {
                EXPECT_EQ(finished, 0) << "a written record went missing";
                continue;
            }
            std::optional<std::int64_t> version = VersionOf(*record);
            if (!version) {
                ADD_FAILURE() << "torn record: " << record->dump().substr(0, 200);
                continue;
            }
            EXPECT_TRUE(*version == finished || *version == started) << "loaded version " << *version;
            progress.started[t][k] = progress.finished[t][k] = *version;
        }
    }
    const std::int64_t counter = storage.Preferences().GetInt("counter", 0);
    EXPECT_TRUE(counter == progress.counterFinished || counter == progress.counterStarted) << counter;
    progress.counterStarted = progress.counterFinished = counter;
    for (const std::string& error : log.Errors()) ADD_FAILURE() << "reopening logged: " << error;
    EXPECT_TRUE(storage.Preferences().IsPersistent());
    return interrupted;
}

TEST(StorageCrashSafety, KilledWriterAlwaysLeavesWholeRecords) {
    storage_test::TempFolder folder;
    const std::string dataDir = folder.Path().string();
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Progress& progress = *new (shared) Progress{};

    std::mt19937 random(20260601);
    // Mostly kills well into the write loop, some while the writer is still opening the store.
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    int interruptedRounds = 0;
    std::int64_t next = 1;  // versions are never reused, so each one names a single content
    for (int round = 0; round < kRounds && !HasFatalFailure(); ++round) {
        pid_t writer = fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) WriteUntilKilled(dataDir, progress, next);

        usleep(round % 10 == 0 ? delayMicros(random) / 20 : delayMicros(random));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";

        next = std::max(next, progress.counterStarted + 1);
        for (int t = 0; t < kTargets; ++t)
            for (int k = 0; k < kKeys; ++k) next = std::max(next, progress.started[t][k] + 1);

        SCOPED_TRACE(testing::Message() << "round " << round);
        if (CheckStoreAfterKill(dataDir, progress)) ++interruptedRounds;
    }
    // Otherwise the kills never hit a write and the test proved nothing.
    EXPECT_GT(interruptedRounds, kRounds / 4);
    munmap(shared, sizeof(Progress));
}

}  // namespace
}  // namespace brisal
