#pragma once
// The player's preferences: small integer and string values under string keys, kept in an SQLite
// file (<data dir>/prefs.sqlite). Every write is committed before the call returns, in its own
// transaction with a fully synced journal, so a crash or power cut never costs more than the write
// in flight. A damaged database is moved aside (prefs.sqlite.bad-<time>) and a fresh one started;
// if no file can be used at all the store keeps values in memory for the session and says so in
// the log. Reading a key as the wrong type returns the default with a warning.
//
// Not thread-safe: use it from the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brisal {

class PreferenceStore {
public:
    // Opens (or creates) <dataDir>/prefs.sqlite. Never throws; problems are logged.
    explicit PreferenceStore(const std::string& dataDir);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Writes return false (after logging) when the value could not be committed.
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, std::string_view value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The string under key; nothing if the key is absent (or holds an integer, with a warning).
    std::optional<std::string> FindString(const std::string& key) const;
    // Whatever the key holds, as its bytes (a number as its decimal text), with no warning: what a
    // damaged value is set aside as. Nothing if the key is absent.
    std::optional<std::string> FindRawBytes(const std::string& key) const;

    bool HasKey(const std::string& key) const;
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Deletes every key that starts with prefix.
    bool DeleteKeysWithPrefix(std::string_view prefix);

    // Runs body with all of its writes in one transaction: they land together or not at all.
    // Nested calls join the outer transaction. Returns whether the whole group was committed.
    bool Transaction(const std::function<void()>& body);

    // Writes are already durable when they return; these only fold the write-ahead log back into
    // the database file so it stays small. Call at natural pauses (leaving a screen, going to the
    // background).
    bool Flush();
    bool Save() { return Flush(); }

    // False when the store fell back to memory because no database file could be used.
    bool IsPersistent() const;
    // True when the database file is whole but could not be opened for writing (a full disk): the
    // store is a copy of it in memory, and the file is never written this session.
    bool IsReadOnlyCopy() const;
    // True once a write failed for want of room (or a failing disk) after the store was opened.
    bool WritesFailing() const;
    // The database file this store was asked to use.
    const std::string& Path() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brisal
