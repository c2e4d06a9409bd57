#include "platform/storage/ObjectStore.h"

#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ReadContext.h"
#include "platform/storage/FileRecordSlot.h"
#include "platform/storage/PreferenceRecordSlot.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/RecordParser.h"

namespace brisal {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kRecordPrefix = "brisal.record/";
constexpr std::string_view kBackupPrefix = "brisal.record-backup/";
constexpr std::string_view kRecordExtension = ".json";
// Encoded names past this are shortened, leaving room for the suffixes of backups and side files
// within the usual 255-byte file-name limit.
constexpr size_t kLongestName = 150;
constexpr size_t kShortenedPrefix = 120;

bool IsPlainNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The record a stored version holds, when it can stand for the record; else why not.
std::optional<json> Usable(const std::string& bytes, RecordKind kind, std::string& why) {
    ParsedRecord parsed = ParseRecord(bytes);
    if (!parsed.value) {
        why = fmt::format("does not parse ({})", parsed.error);
        return std::nullopt;
    }
    if (kind == RecordKind::Object && !parsed.value->is_object()) {
        why = fmt::format("is {}, not an object", JsonTypeName(*parsed.value));
        return std::nullopt;
    }
    return parsed.value;
}

// Keeps a copy that cannot be used in a side file before anything replaces it. False when it could
// not be kept, in which case the caller must leave the stored copy alone.
bool SetAside(RecordSlot& slot, RecordCopy which, const std::string& key, const durable::ReadResult& read,
              const std::string& why) {
    const fs::path side = slot.SideFile(which);
    const std::string error = read.status == durable::ReadStatus::Ok
                                  ? durable::WriteAtomically(side, read.bytes)
                                  : slot.SetAsideUnreadable(which, side, read.bytes);
    if (!error.empty()) {
        Log::Error("ObjectStore: record '{}' ({}) {}, and it cannot be set aside: {}", key,
                   slot.Describe(which), why, error);
        return false;
    }
    Log::Error("ObjectStore: record '{}' ({}) {}; it is kept in {}", key, slot.Describe(which), why,
               side.string());
    return true;
}

// The current version could not be used (and is kept aside when keptAside): the backup takes its
// place if it can, else the record is absent and neither copy is left to be mistaken for it.
RecordReading FallBack(RecordSlot& slot, const std::string& key, RecordKind kind, bool keptAside,
                       RecordReading reading) {
    durable::ReadResult backup = slot.Read(RecordCopy::Backup);
    std::string backupWhy = backup.error;
    std::optional<json> restored;
    if (backup.status == durable::ReadStatus::Ok) restored = Usable(backup.bytes, kind, backupWhy);
    if (restored) {
        reading.record = std::move(restored);
        reading.bytes = std::move(backup.bytes);
        reading.fromBackup = true;
    }
    if (!keptAside) return reading;

    if (reading.record) {
        std::string error = slot.Copy(RecordCopy::Backup, RecordCopy::Current);
        if (error.empty()) error = slot.Finish();
        if (error.empty()) {
            Log::Warning("ObjectStore: record '{}' restored from its backup ({})", key,
                         slot.Describe(RecordCopy::Backup));
        } else {
            Log::Error("ObjectStore: record '{}' is read from its backup but cannot be restored: {}", key,
                       error);
        }
        return reading;
    }
    slot.Atomically([&] {
        const bool backupKept = backup.status == durable::ReadStatus::Missing ||
                                SetAside(slot, RecordCopy::Backup, key, backup, "(the backup) " + backupWhy);
        if (backupKept) slot.Remove(RecordCopy::Backup);
        slot.Remove(RecordCopy::Current);
    });
    slot.Finish();
    Log::Error("ObjectStore: record '{}' has no usable backup; treating it as absent", key);
    return reading;
}

RecordReading Load(RecordSlot& slot, const std::string& key, RecordKind kind) {
    RecordReading reading;
    durable::ReadResult current = slot.Read(RecordCopy::Current);
    std::string why = current.error;
    if (current.status == durable::ReadStatus::Ok) {
        if (std::optional<json> value = Usable(current.bytes, kind, why)) {
            reading.record = std::move(value);
            reading.bytes = std::move(current.bytes);
            return reading;
        }
        reading.unusableBytes = current.bytes;
    } else if (current.status == durable::ReadStatus::Missing) {
        // Every removal takes the backup first, so a backup alone is a record that lost its
        // current copy to something outside the game.
        if (slot.Read(RecordCopy::Backup).status == durable::ReadStatus::Missing) return reading;
        Log::Warning("ObjectStore: record '{}' ({}) is missing but its backup is there", key,
                     slot.Describe(RecordCopy::Current));
        return FallBack(slot, key, kind, true, std::move(reading));
    } else {
        why = "cannot be read: " + why;
    }
    const bool keptAside = SetAside(slot, RecordCopy::Current, key, current, why);
    return FallBack(slot, key, kind, keptAside, std::move(reading));
}

// The order keeps a whole record in place at every instant: first the current version becomes the
// backup (a second name for the same bytes), then the new version replaces the current one. Only
// a version that could stand for the record becomes its backup: one of another kind than the
// record written (an array where an object is written) is no version of it.
bool Store(RecordSlot& slot, const std::string& key, const json& record, const std::string& bytes) {
    const RecordKind kind = record.is_object() ? RecordKind::Object : RecordKind::Any;
    durable::ReadResult current = slot.Read(RecordCopy::Current);
    if (current.status != durable::ReadStatus::Missing) {
        std::string why = current.error;
        if (current.status == durable::ReadStatus::Ok && Usable(current.bytes, kind, why)) {
            std::string error = slot.Copy(RecordCopy::Current, RecordCopy::Backup);
            if (!error.empty())
                Log::Warning("ObjectStore: cannot keep a backup of record '{}': {}", key, error);
        } else {
            // Its backup is older but good, so it stays. What is there now is kept aside if it
            // can be; either way the new version is worth more than it is.
            if (current.status != durable::ReadStatus::Ok) why = "cannot be read: " + why;
            SetAside(slot, RecordCopy::Current, key, current, why);
        }
    }
    const std::string error = slot.Write(RecordCopy::Current, bytes);
    if (!error.empty()) {
        Log::Error("ObjectStore: cannot write record '{}' ({}): {}", key, slot.Describe(RecordCopy::Current),
                   error);
        return false;
    }
    return true;
}

// Stored fields win; objects merge field by field so a newer default survives an older save.
void MergeInto(json& target, const json& stored) {
    if (!target.is_object() || !stored.is_object()) {
        target = stored;
        return;
    }
    for (auto it = stored.begin(); it != stored.end(); ++it) MergeInto(target[it.key()], it.value());
}

}  // namespace

const char* StoreTargetName(StoreTarget target) {
    return target == StoreTarget::Preferences ? "preferences" : "file";
}

ObjectStore::ObjectStore(PreferenceStore& preferences, const std::string& recordsDir)
    : preferences_(preferences), recordsDir_(recordsDir) {
    std::error_code ec;
    fs::create_directories(recordsDir_, ec);
    if (ec || !fs::is_directory(recordsDir_, ec)) {
        Log::Error("ObjectStore: cannot create the records folder {}: {}", recordsDir_,
                   ec ? ec.message() : "a file is in the way");
        return;
    }
    // Temporary files are only left behind by a crash mid-write; the record they belong to is whole.
    for (const fs::path& entry : durable::ListFolder(recordsDir_)) {
        if (EndsWith(entry.filename().string(), ".tmp")) durable::RemoveFile(entry);
    }
}

std::optional<std::string> ObjectStore::FileNameForKey(std::string_view key) {
    if (key.empty()) return std::nullopt;
    std::string name;
    for (unsigned char c : key) {
        if (IsPlainNameByte(c)) {
            name += static_cast<char>(c);
        } else {
            name += fmt::format("%{:02X}", c);
        }
    }
    // '~' never appears in an encoded name, so a shortened name cannot equal a full one.
    if (name.size() > kLongestName)
        name = fmt::format("{}~{:016x}", name.substr(0, kShortenedPrefix), Fnv1a(key));
    return name + std::string(kRecordExtension);
}

std::string ObjectStore::PreferenceKeyFor(const std::string& key) {
    return std::string(kRecordPrefix) + key;
}
std::string ObjectStore::PreferenceBackupKeyFor(const std::string& key) {
    return std::string(kBackupPrefix) + key;
}

std::unique_ptr<RecordSlot> ObjectStore::SlotFor(const std::string& key, StoreTarget target) {
    std::optional<std::string> name = FileNameForKey(key);
    if (!name) {
        Log::Error("ObjectStore: a record needs a non-empty key");
        return nullptr;
    }
    if (target == StoreTarget::File) return std::make_unique<FileRecordSlot>(recordsDir_, *name);
    return std::make_unique<PreferenceRecordSlot>(preferences_, key, recordsDir_, *name);
}

// While the preference store is a copy of a file that cannot be written, the record files are left
// as they are too: a session that saves half its progress would leave the two out of step.
bool ObjectStore::FilesFrozen(StoreTarget target) {
    if (target != StoreTarget::File || !preferences_.IsReadOnlyCopy()) return false;
    if (!frozenReported_)
        Log::Warning(
            "ObjectStore: the saved game cannot be written this session; the record files in {} "
            "are left as they are",
            recordsDir_);
    frozenReported_ = true;
    return true;
}

bool ObjectStore::Write(const std::string& key, const json& record, StoreTarget target) {
    if (FilesFrozen(target)) return false;
    std::unique_ptr<RecordSlot> slot = SlotFor(key, target);
    if (!slot) return false;
    std::string bytes;
    try {
        if (record.is_discarded()) throw std::invalid_argument("the value is a failed parse");
        // Files are indented so a save can be read by eye; preference values stay compact.
        bytes = target == StoreTarget::File ? record.dump(2) + "\n" : record.dump();
    } catch (const std::exception& e) {
        Log::Error("ObjectStore: record '{}' cannot be encoded as JSON ({}); nothing was written", key,
                   e.what());
        return false;
    }
    bool stored = false;
    const bool committed = slot->Atomically([&] { stored = Store(*slot, key, record, bytes); });
    return stored && committed;
}

std::optional<json> ObjectStore::Read(const std::string& key, StoreTarget target, RecordKind kind) {
    return ReadWithDetails(key, target, kind).record;
}

RecordReading ObjectStore::ReadWithDetails(const std::string& key, StoreTarget target, RecordKind kind) {
    std::unique_ptr<RecordSlot> slot = SlotFor(key, target);
    if (!slot) return {};
    return Load(*slot, key, kind);
}

bool ObjectStore::KeepFile(const std::string& name, std::string_view bytes) {
    const std::string error = durable::WriteAtomically(fs::path(recordsDir_) / name, bytes);
    if (error.empty()) return true;
    Log::Error("ObjectStore: cannot keep {}: {}", name, error);
    return false;
}

bool ObjectStore::ReadInto(const std::string& key, json& record, StoreTarget target) {
    std::optional<json> stored = Read(key, target);
    if (!stored) return false;
    MergeInto(record, *stored);
    return true;
}

bool ObjectStore::Exists(const std::string& key, StoreTarget target) {
    return Read(key, target).has_value();
}

// The backup goes first: a crash in between leaves the record without a backup, never a backup
// that could later stand in for a record the game removed.
bool ObjectStore::Remove(const std::string& key, StoreTarget target) {
    if (FilesFrozen(target)) return false;
    std::unique_ptr<RecordSlot> slot = SlotFor(key, target);
    if (!slot) return false;
    std::string error;
    const bool committed = slot->Atomically([&] {
        error = slot->Remove(RecordCopy::Backup);
        // The backup's removal is made to last before the record's, for the same reason.
        if (error.empty()) error = slot->Finish();
        if (error.empty()) error = slot->Remove(RecordCopy::Current);
    });
    if (error.empty()) error = slot->Finish();
    if (!error.empty()) Log::Error("ObjectStore: cannot remove record '{}': {}", key, error);
    return error.empty() && committed;
}

bool ObjectStore::Commit() {
    return preferences_.Flush();
}

bool ObjectStore::RemoveAll() {
    const bool preferencesCleared = preferences_.Transaction([&] {
        preferences_.DeleteKeysWithPrefix(kBackupPrefix);
        preferences_.DeleteKeysWithPrefix(kRecordPrefix);
    });
    const bool filesCleared = !FilesFrozen(StoreTarget::File) && RemoveAllFiles();
    return preferencesCleared && filesCleared;
}

bool ObjectStore::RemoveAllFiles() {
    std::error_code ec;
    if (!fs::exists(recordsDir_, ec)) return true;
    bool ok = true;
    std::vector<fs::path> backups, records;
    for (const fs::path& entry : durable::ListFolder(recordsDir_)) {
        const std::string name = entry.filename().string();
        if (EndsWith(name, ".json.bak")) backups.push_back(entry);
        if (EndsWith(name, kRecordExtension)) records.push_back(entry);
    }
    // Backups first, for the same reason as in Remove.
    for (const std::vector<fs::path>* group : {&backups, &records}) {
        for (const fs::path& path : *group) {
            std::string error = durable::RemoveFile(path);
            if (!error.empty()) {
                Log::Error("ObjectStore: cannot remove record file: {}", error);
                ok = false;
            }
        }
    }
    if (ec) {
        Log::Error("ObjectStore: cannot list the records folder {}: {}", recordsDir_, ec.message());
        ok = false;
    }
    std::string error = durable::SyncDirectory(recordsDir_);
    if (!error.empty()) Log::Error("ObjectStore: {}", error);
    return ok && error.empty();
}

}  // namespace brisal
