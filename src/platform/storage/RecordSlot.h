#pragma once
// Where one saved record lives: its current bytes and the previous good version kept as a backup.
// The object store's rules (keep a backup, set damaged bytes aside, fall back to the backup) are
// written once against this, and each store target says how it reads, writes and copies.
// Internal to the storage module.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/storage/DurableFile.h"

namespace brisal {

enum class RecordCopy { Current, Backup };

class RecordSlot {
public:
    virtual ~RecordSlot() = default;

    virtual durable::ReadResult Read(RecordCopy which) = 0;
    // These return an empty string on success, else what went wrong.
    virtual std::string Write(RecordCopy which, std::string_view bytes) = 0;
    virtual std::string Copy(RecordCopy from, RecordCopy to) = 0;
    virtual std::string Remove(RecordCopy which) = 0;
    // Keeps a copy that could not be read as a record (a link, a pipe or a folder in a file's
    // place, a preference of another type) at side, taking it out of the record's way where the
    // target allows; readable is what Read returned of it, if anything.
    virtual std::string SetAsideUnreadable(RecordCopy which, const std::filesystem::path& side,
                                           std::string_view readable) = 0;
    // Makes every change so far durable (writes are durable already; removals may not be).
    virtual std::string Finish() = 0;
    // Runs body so that its changes land together, where the target can promise that.
    virtual bool Atomically(const std::function<void()>& body) = 0;

    // Names the copy for the log: a file, or a key and the database file holding it.
    virtual std::string Describe(RecordCopy which) const = 0;
    // A new file name to keep damaged bytes of that copy in.
    virtual std::filesystem::path SideFile(RecordCopy which) const = 0;
};

}  // namespace brisal
