#pragma once
// A record kept as a string value in the preference store, under a key of the store's own
// (ObjectStore::PreferenceKeyFor) and a second key for the previous good version. Changes to a
// record run in one SQLite transaction. Damaged bytes are kept as files in the records folder.
// Internal to the storage module.

#include "platform/storage/RecordSlot.h"

namespace brisal {

class PreferenceStore;

class PreferenceRecordSlot : public RecordSlot {
public:
    PreferenceRecordSlot(PreferenceStore& preferences, const std::string& key,
                         const std::filesystem::path& sideFolder, const std::string& sideName);

    durable::ReadResult Read(RecordCopy which) override;
    std::string Write(RecordCopy which, std::string_view bytes) override;
    std::string Copy(RecordCopy from, RecordCopy to) override;
    std::string Remove(RecordCopy which) override;
    std::string SetAsideUnreadable(RecordCopy which, const std::filesystem::path& side,
                                   std::string_view readable) override;
    std::string Finish() override { return {}; }
    bool Atomically(const std::function<void()>& body) override;
    std::string Describe(RecordCopy which) const override;
    std::filesystem::path SideFile(RecordCopy which) const override;

private:
    const std::string& KeyOf(RecordCopy which) const;

    PreferenceStore& preferences_;
    std::string current_;
    std::string backup_;
    std::filesystem::path sideBase_;
};

}  // namespace brisal
