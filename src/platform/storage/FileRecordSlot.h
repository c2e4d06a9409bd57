#pragma once
// A record kept as its own file in the records folder: <name>.json, and <name>.json.bak for the
// previous good version. Every change replaces a whole file by rename; nothing is edited in place.
// Internal to the storage module.

#include "platform/storage/RecordSlot.h"

namespace brisal {

class FileRecordSlot : public RecordSlot {
public:
    // fileName is already safe (see ObjectStore::FileNameForKey): one plain name, no folders.
    FileRecordSlot(const std::filesystem::path& folder, const std::string& fileName);

    durable::ReadResult Read(RecordCopy which) override;
    std::string Write(RecordCopy which, std::string_view bytes) override;
    std::string Copy(RecordCopy from, RecordCopy to) override;
    std::string Remove(RecordCopy which) override;
    std::string SetAsideUnreadable(RecordCopy which, const std::filesystem::path& side,
                                   std::string_view readable) override;
    std::string Finish() override;
    bool Atomically(const std::function<void()>& body) override;
    std::string Describe(RecordCopy which) const override;
    std::filesystem::path SideFile(RecordCopy which) const override;

private:
    const std::filesystem::path& PathOf(RecordCopy which) const;

    std::filesystem::path folder_;
    std::filesystem::path current_;
    std::filesystem::path backup_;
};

}  // namespace brisal
