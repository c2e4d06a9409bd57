#include "platform/storage/ObjectStore.h"

#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/FileRecordSlot.h"
#include "platform/storage/PreferenceRecordSlot.h"
#include "platform/storage/PreferenceStore.h"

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

std::optional<json> Parse(const std::string& bytes, std::string& why) {
    try {
        return json::parse(bytes);
    } catch (const json::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

// Copies the damaged bytes to a side file before anything replaces them. False when they could
// not be kept, in which case the caller must leave the stored copy alone.
bool SetAside(RecordSlot& slot, RecordCopy which, const std::string& key, const std::string& bytes,
              const std::string& why) {
    const fs::path side = slot.SideFile(which);
    const std::string error = durable::WriteAtomically(side, bytes);
    if (!error.empty()) {
        Log::Error("ObjectStore: record '{}' ({}) does not parse ({}), and its bytes cannot be set aside: {}",
                   key, slot.Describe(which), why, error);
        return false;
    }
    Log::Error("ObjectStore: record '{}' ({}) does not parse ({}); its bytes are kept in {}", key,
               slot.Describe(which), why, side.string());
    return true;
}

std::optional<json> Recover(RecordSlot& slot, const std::string& key, const std::string& bytes,
                            const std::string& why) {
    const bool keptAside = SetAside(slot, RecordCopy::Current, key, bytes, why);
    durable::ReadResult backup = slot.Read(RecordCopy::Backup);
    std::string backupWhy = backup.error;
    std::optional<json> restored;
    if (backup.status == durable::ReadStatus::Ok) restored = Parse(backup.bytes, backupWhy);
    if (!keptAside) return restored;

    if (restored) {
        std::string error = slot.Copy(RecordCopy::Backup, RecordCopy::Current);
        if (error.empty()) error = slot.Finish();
        if (error.empty()) {
            Log::Warning("ObjectStore: record '{}' restored from its backup ({})", key,
                         slot.Describe(RecordCopy::Backup));
        } else {
            Log::Error("ObjectStore: record '{}' is read from its backup but cannot be restored: {}", key,
                       error);
        }
        return restored;
    }
    slot.Atomically([&] {
        const bool backupKept = backup.status != durable::ReadStatus::Ok ||
                                SetAside(slot, RecordCopy::Backup, key, backup.bytes, backupWhy);
        if (backupKept) slot.Remove(RecordCopy::Backup);
        slot.Remove(RecordCopy::Current);
    });
    slot.Finish();
    Log::Error("ObjectStore: record '{}' has no usable backup; treating it as absent", key);
    return std::nullopt;
}

std::optional<json> Load(RecordSlot& slot, const std::string& key) {
    durable::ReadResult current = slot.Read(RecordCopy::Current);
    if (current.status == durable::ReadStatus::Missing) return std::nullopt;
    if (current.status == durable::ReadStatus::Failed) {
        Log::Error("ObjectStore: cannot read record '{}' ({}): {}", key, slot.Describe(RecordCopy::Current),
                   current.error);
        return std::nullopt;
    }
    std::string why;
    if (std::optional<json> value = Parse(current.bytes, why)) return value;
    return Recover(slot, key, current.bytes, why);
}

// The order keeps a whole record in place at every instant: first the current version becomes the
// backup (a second name for the same bytes), then the new version replaces the current one.
bool Store(RecordSlot& slot, const std::string& key, const std::string& bytes) {
    durable::ReadResult current = slot.Read(RecordCopy::Current);
    if (current.status == durable::ReadStatus::Ok) {
        std::string why;
        if (Parse(current.bytes, why)) {
            std::string error = slot.Copy(RecordCopy::Current, RecordCopy::Backup);
            if (!error.empty())
                Log::Warning("ObjectStore: cannot keep a backup of record '{}': {}", key, error);
        } else {
            // Its backup is older but good, so it stays. The damaged bytes are kept aside if they
            // can be; either way the new version is worth more than they are.
            SetAside(slot, RecordCopy::Current, key, current.bytes, why);
        }
    } else if (current.status == durable::ReadStatus::Missing) {
        // A backup without a record is left from a removal and belongs to no version of this one.
        slot.Remove(RecordCopy::Backup);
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
    if (ec || !fs::is_directory(recordsDir_)) {
        Log::Error("ObjectStore: cannot create the records folder {}: {}", recordsDir_,
                   ec ? ec.message() : "a file is in the way");
        return;
    }
    // Temporary files are only left behind by a crash mid-write; the record they belong to is whole.
    for (const fs::directory_entry& entry : fs::directory_iterator(recordsDir_, ec)) {
        if (EndsWith(entry.path().filename().string(), ".tmp")) durable::RemoveFile(entry.path());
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

bool ObjectStore::Write(const std::string& key, const json& record, StoreTarget target) {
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
    const bool committed = slot->Atomically([&] { stored = Store(*slot, key, bytes); });
    return stored && committed;
}

std::optional<json> ObjectStore::Read(const std::string& key, StoreTarget target) {
    std::unique_ptr<RecordSlot> slot = SlotFor(key, target);
    if (!slot) return std::nullopt;
    return Load(*slot, key);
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
    std::unique_ptr<RecordSlot> slot = SlotFor(key, target);
    if (!slot) return false;
    std::string error;
    const bool committed = slot->Atomically([&] {
        error = slot->Remove(RecordCopy::Backup);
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
    const bool filesCleared = RemoveAllFiles();
    return preferencesCleared && filesCleared;
}

bool ObjectStore::RemoveAllFiles() {
    std::error_code ec;
    if (!fs::exists(recordsDir_, ec)) return true;
    bool ok = true;
    std::vector<fs::path> backups, records;
    for (const fs::directory_entry& entry : fs::directory_iterator(recordsDir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (EndsWith(name, ".json.bak")) backups.push_back(entry.path());
        if (EndsWith(name, kRecordExtension)) records.push_back(entry.path());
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
