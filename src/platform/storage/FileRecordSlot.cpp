#include "platform/storage/FileRecordSlot.h"

namespace brisal {

FileRecordSlot::FileRecordSlot(const std::filesystem::path& folder, const std::string& fileName)
    : folder_(folder), current_(folder / fileName), backup_(folder / (fileName + ".bak")) {}

const std::filesystem::path& FileRecordSlot::PathOf(RecordCopy which) const {
    return which == RecordCopy::Current ? current_ : backup_;
}

durable::ReadResult FileRecordSlot::Read(RecordCopy which) {
    return durable::ReadWholeFile(PathOf(which), kMostRecordBytes);
}

std::string FileRecordSlot::Write(RecordCopy which, std::string_view bytes) {
    return durable::WriteAtomically(PathOf(which), bytes);
}

std::string FileRecordSlot::Copy(RecordCopy from, RecordCopy to) {
    return durable::ShareContents(PathOf(from), PathOf(to));
}

std::string FileRecordSlot::Remove(RecordCopy which) {
    return durable::RemoveFile(PathOf(which));
}

std::string FileRecordSlot::SetAsideUnreadable(RecordCopy which, const std::filesystem::path& side,
                                               std::string_view) {
    return durable::MoveAside(PathOf(which), side);
}

std::string FileRecordSlot::Finish() {
    return durable::SyncDirectory(folder_);
}

// Each file step is atomic on its own, and the object store orders them so that every moment in
// between still holds a whole record; a group of them cannot be made atomic.
bool FileRecordSlot::Atomically(const std::function<void()>& body) {
    body();
    return true;
}

std::string FileRecordSlot::Describe(RecordCopy which) const {
    return PathOf(which).string();
}

std::filesystem::path FileRecordSlot::SideFile(RecordCopy which) const {
    return durable::SideFileFor(PathOf(which));
}

}  // namespace brisal
