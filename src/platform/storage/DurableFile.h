#pragma once
// Crash-safe file primitives shared by the stores. A replacing write either lands whole or leaves
// the old file untouched: the bytes go to a temporary file in the same folder, are synced, renamed
// over the target, and the folder is synced so the rename itself survives a power cut. Nothing is
// ever deleted before its replacement is in place. Internal to the storage module.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/RecordParser.h"

namespace brisal::durable {

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string error;  // why it failed, when it did
};

// Reads a regular file of at most mostBytes. Nothing else is opened or followed: a symbolic link,
// a folder, a device or a pipe in the file's place fails at once (it can neither hang nor run the
// game out of memory), and so does a file past the limit.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t mostBytes = kMostRecordBytes);

// Each of these returns an empty string on success, else what went wrong (for the log).
std::string WriteAtomically(const std::filesystem::path& target, std::string_view bytes);
// Makes target a second name for source's current contents (a hard link, or a copy where the file
// system has none). Files are only ever replaced by rename, never changed in place, so sharing the
// contents is safe. The folder is not synced: the caller's next WriteAtomically does that.
std::string ShareContents(const std::filesystem::path& source, const std::filesystem::path& target);
// Renames whatever stands at path (a file, a link, a folder) to side and syncs the folder, so a
// thing that cannot be read is kept for inspection without being opened.
std::string MoveAside(const std::filesystem::path& path, const std::filesystem::path& side);
// Removes the file if it is there; a missing file is not an error.
std::string RemoveFile(const std::filesystem::path& path);
std::string SyncDirectory(const std::filesystem::path& dir);
// The entries of a folder; none when it cannot be read. Never throws.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& dir);

// "<original>.bad-20250101-093000-123" (UTC), with a counter added if that name is taken: where
// damaged bytes are kept for inspection.
std::filesystem::path SideFileFor(const std::filesystem::path& original);

// The temporary file WriteAtomically uses for target; left behind only by a crash.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& target);

}  // namespace brisal::durable
