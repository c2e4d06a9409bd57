/*
 * Keeps a record and its previous version as two string values in the preference store. Calls that
 * change something return an error text, empty on success, while Read tells a missing value from a
 * usable one and from one that is present but unusable. Atomically makes value changes take effect
 * together or not at all; files from SetAsideUnreadable lie outside that transaction and survive a
 * rollback.
 */
#include "platform/storage/PreferenceRecordSlot.h"

#include <fmt/format.h>

#include "platform/storage/ObjectStore.h"
#include "platform/storage/PreferenceStore.h"

namespace brisal {

PreferenceRecordSlot::PreferenceRecordSlot(PreferenceStore& preferences, const std::string& key,
                                           const std::filesystem::path& sideFolder,
                                           const std::string& sideName)
    : preferences_(preferences),
      current_(ObjectStore::PreferenceKeyFor(key)),
      backup_(ObjectStore::PreferenceBackupKeyFor(key)),
      sideBase_(sideFolder / (sideName + ".pref")) {}

const std::string& PreferenceRecordSlot::KeyOf(RecordCopy which) const {
    return which == RecordCopy::Current ? current_ : backup_;
}

durable::ReadResult PreferenceRecordSlot::Read(RecordCopy which) {
    durable::ReadResult result;
    // FindString gives nothing both for a missing key and for a value that is not text, so
    // presence is checked first. Otherwise a stored integer 7 would pass for an absent record
    // instead of being returned as the bytes "7" with an error.
    if (!preferences_.HasKey(KeyOf(which))) {
        result.status = durable::ReadStatus::Missing;
        return result;
    }
    std::optional<std::string> value = preferences_.FindString(KeyOf(which));
    if (!value) {
        // Kept as they are (a blob's bytes, a number's digits) so they can be set aside with the
        // rest of a damaged record.
        result.bytes = preferences_.FindRawBytes(KeyOf(which)).value_or(std::string());
        result.error = "the key holds no record's text";
        return result;
    }
    if (value->size() > kMostRecordBytes) {
        result.error = fmt::format("the value is {} bytes, more than the {} a record may hold", value->size(),
                                   kMostRecordBytes);
        result.bytes = std::move(*value);
        return result;
    }
    result.status = durable::ReadStatus::Ok;
    result.bytes = std::move(*value);
    return result;
}

std::string PreferenceRecordSlot::Write(RecordCopy which, std::string_view bytes) {
    // Inside Atomically a failed write spoils the whole group, even if the caller ignores this
    // text.
    if (preferences_.SetString(KeyOf(which), bytes)) return {};
    return fmt::format("cannot write {}", Describe(which));
}

std::string PreferenceRecordSlot::Copy(RecordCopy from, RecordCopy to) {
    std::optional<std::string> value = preferences_.FindString(KeyOf(from));
    // An absent or non-text source ends the copy before the target is touched.
    if (!value) return fmt::format("cannot read {}", Describe(from));
    return Write(to, *value);
}

// The value stays under its key until the record store replaces or removes it in the same
// transaction; only its text can be kept.
std::string PreferenceRecordSlot::SetAsideUnreadable(RecordCopy, const std::filesystem::path& side,
                                                     std::string_view readable) {
    return durable::WriteAtomically(side, readable);
}

std::string PreferenceRecordSlot::Remove(RecordCopy which) {
    // Deleting an absent key succeeds too, as the statement completes without matching a row.
    if (preferences_.DeleteKey(KeyOf(which))) return {};
    return fmt::format("cannot delete {}", Describe(which));
}

bool PreferenceRecordSlot::Atomically(const std::function<void()>& body) {
    // A nested call joins the outer transaction; an exception from body undoes the group and is
    // passed on.
    return preferences_.Transaction(body);
}

std::string PreferenceRecordSlot::Describe(RecordCopy which) const {
    return fmt::format("key '{}' in {}", KeyOf(which), preferences_.Path());
}

std::filesystem::path PreferenceRecordSlot::SideFile(RecordCopy which) const {
    std::filesystem::path base = sideBase_;
    // Extends the file name itself, so a.pref becomes a.pref.bak.
    if (which == RecordCopy::Backup) base += ".bak";
    return durable::SideFileFor(base);
}

}  // namespace brisal
