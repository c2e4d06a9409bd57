#pragma once
// Saved records: JSON values under string keys, for game state bigger than a single preference
// (progress, owned ships, settings blocks). A record goes to one of two targets:
//   Preferences  a string value inside the preference store, under a key of this store's own;
//   File         its own file in the records folder, named from the key (encoded, so no key can
//                reach outside the folder).
// Every write is atomic and durable when it returns, so a crash leaves the old record or the new
// one, never a torn one. Each record keeps its previous good version as a backup. A record that
// cannot be used (it does not parse, is too big or too deep, is not of the kind the reader asks
// for, cannot be read at all, or is missing while its backup is there) is logged, its bytes kept
// in a side file (<name>.bad-<time>), and the backup takes its place, or, without a usable
// backup, the record counts as absent. A version that cannot be used never becomes a backup.
//
// Not thread-safe: use it from the main thread.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brisal {

class PreferenceStore;
class RecordSlot;

enum class StoreTarget { Preferences, File };
// What a reader can use: any JSON value, or only an object (every record of the game).
enum class RecordKind { Any, Object };

// What a read found: the record it can use (the current version or its backup) and, when the
// current version could not be used, its bytes as read (set aside already), which may still
// hold something newer than the backup.
struct RecordReading {
    std::optional<nlohmann::json> record;
    std::string bytes;  // the stored text of record
    bool fromBackup = false;
    std::string unusableBytes;
};

const char* StoreTargetName(StoreTarget target);

class ObjectStore {
public:
    // Creates recordsDir if it is missing (an error in the log if it cannot).
    ObjectStore(PreferenceStore& preferences, const std::string& recordsDir);

    // False (after logging) when the key is empty, the record cannot be encoded, or the write failed;
    // the stored record is then unchanged.
    bool Write(const std::string& key, const nlohmann::json& record, StoreTarget target);
    // Nothing when the record is absent, or damaged with no usable backup.
    std::optional<nlohmann::json> Read(const std::string& key, StoreTarget target,
                                       RecordKind kind = RecordKind::Any);
    RecordReading ReadWithDetails(const std::string& key, StoreTarget target, RecordKind kind);
    // Reads into an existing record: stored fields overwrite it, object by object, and fields the
    // stored record lacks keep their current values. False (record untouched) when absent.
    bool ReadInto(const std::string& key, nlohmann::json& record, StoreTarget target);
    // Keeps bytes as they are in records/<name> (a plain file, no backup), for a person to look
    // at; RemoveAll removes it when name ends in ".json". False (after logging) when it could not.
    bool KeepFile(const std::string& name, std::string_view bytes);
    // Whether Read would return a record.
    bool Exists(const std::string& key, StoreTarget target);
    bool Remove(const std::string& key, StoreTarget target);
    // Writes are durable when they return; this only tidies the preference store's log.
    bool Commit();
    // Removes every record of both targets (and their backups). Plain preferences stay; side
    // files of damaged records stay for inspection.
    bool RemoveAll();

    const std::string& RecordsDirectory() const { return recordsDir_; }

    // The file name a key is stored under in the records folder: letters, digits, '-' and '_' as
    // they are, every other byte as %XX, long keys shortened with a hash. Nothing for an empty key.
    static std::optional<std::string> FileNameForKey(std::string_view key);
    // The preference keys that hold a record and its backup.
    static std::string PreferenceKeyFor(const std::string& key);
    static std::string PreferenceBackupKeyFor(const std::string& key);

private:
    // Nothing (after logging) for a key that cannot name a record.
    std::unique_ptr<RecordSlot> SlotFor(const std::string& key, StoreTarget target);
    bool RemoveAllFiles();
    bool FilesFrozen(StoreTarget target);

    PreferenceStore& preferences_;
    std::string recordsDir_;
    bool frozenReported_ = false;
};

}  // namespace brisal
