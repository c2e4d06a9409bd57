#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/PreferenceSalvage.h"

namespace brisal {

#ifdef __EMSCRIPTEN__
// In a page the file lives in memory and reaches the browser's storage between frames, whole
// (BrowserStorage.h): a plain rollback journal, which is gone by then, leaves only the database.
constexpr bool kFileWriteAhead = false;
#else
constexpr bool kFileWriteAhead = true;
#endif
namespace fs = std::filesystem;

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement and its bindings when a call is done with it, so it can be reused.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    // A SELECT left standing on a row would keep its read transaction open, so the reset is needed
    // even after a successful read. Clearing the bindings lets go of the bound key and value.
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void Text(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the view need not outlive this call.
        // The length is passed along, so the text needs no terminating zero.
        sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Int(int index, int value) { sqlite3_bind_int64(s_, index, value); }
    void Int64(int index, std::int64_t value) { sqlite3_bind_int64(s_, index, value); }
    void Null(int index) { sqlite3_bind_null(s_, index); }
    int Step() { return sqlite3_step(s_); }
    sqlite3_stmt* Get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

// The constructor acts on the difference: Damaged sends the file aside and salvages its rows,
// while Failed leaves an existing file where it is.
enum class OpenResult { Ok, Damaged, Failed };

// The value column has no declared type, so SQLite keeps each value's own type (integer or text),
// which is how a wrong-type read is told apart from a missing key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// SQLite's own account of what went wrong inside it (a journal or shared-memory file it could not
// write, a page it found damaged) goes to the game's log with the rest.
void LogFromSqlite(void*, int code, const char* message) {
    const int primary = code & 0xff;
    const LogLevel level =
        primary == SQLITE_NOTICE || primary == SQLITE_WARNING ? LogLevel::Info : LogLevel::Warning;
    Log::Write(level, fmt::format("SQLite ({}): {}", sqlite3_errstr(code), message ? message : ""));
}

// Must come before SQLite starts, so before the first database is opened.
void RouteSqliteLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_config(SQLITE_CONFIG_LOG, LogFromSqlite, nullptr) != SQLITE_OK)
            Log::Warning(
                "PreferenceStore: SQLite started before its log could be routed; its own messages "
                "are not logged");
        sqlite3_initialize();
    });
}

// A store of the game's own holds kilobytes; one far past that is not read into memory.
constexpr std::size_t kMostStoreBytes = 64u << 20;

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, which is SQLITE_CORRUPT. Without the mask such variants would not count as damage.
bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ValueTypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_TEXT:
            return "a string";
        default:
            return "an unreadable value";
    }
}

// The smallest string greater than every string that starts with prefix; empty when none exists.
std::string PrefixUpperBound(std::string_view prefix) {
    // The last byte is raised by one, after dropping trailing 0xff bytes that cannot be raised:
    // "ab" gives "ac", "a" followed by 0xff gives "b", and a prefix of nothing but 0xff bytes
    // gives the empty string. This fits the key column, whose default collation compares bytes.
    std::string upper(prefix);
    while (!upper.empty() && static_cast<unsigned char>(upper.back()) == 0xff) upper.pop_back();
    if (!upper.empty()) upper.back() = static_cast<char>(static_cast<unsigned char>(upper.back()) + 1);
    return upper;
}

}  // namespace

class PreferenceStore::Impl {
public:
    explicit Impl(const std::string& dataDir);
    ~Impl() { Close(); }

    template <typename Op>
    bool Write(std::string_view what, const std::string& key, Op&& op);
    bool Transaction(const std::function<void()>& body);
    template <typename OnRow>
    void Find(const std::string& key, OnRow&& onRow) const;
    bool Flush();

    sqlite3* db_ = nullptr;
    bool persistent_ = false;
    bool keptAsIs_ = false;       // a copy of a store on disk that cannot be written to
    bool writesFailing_ = false;  // the disk filled up after the store was opened

    // A full disk (or a failing card) met mid-session: said once, and the session's progress is
    // known not to reach the disk.
    void NoteWriteFailure() {
        const int primary = db_ ? sqlite3_extended_errcode(db_) & 0xff : SQLITE_OK;
        if (writesFailing_ || !persistent_ || (primary != SQLITE_FULL && primary != SQLITE_IOERR)) return;
        writesFailing_ = true;
        Log::Error("PreferenceStore: {} cannot be written ({}): progress cannot be saved this session", path_,
                   sqlite3_errmsg(db_));
    }
    std::string path_;
    Statement select_, upsert_, delete_, deleteAll_, deleteRange_, begin_, commit_, rollback_;

private:
    OpenResult Open(const char* where, bool writeAhead, std::string& why);
    OpenResult Configure(bool writeAhead, std::string& why);
    OpenResult Inspect(std::string& why);
    void ClearCompanions();
    OpenResult StartFresh(const prefs_salvage::Values& carried, std::string& why);
    OpenResult Carry(const prefs_salvage::Values& carried, std::string& why);
    bool LacksPreferenceTable();
    static void ReportCarried(size_t count);
    bool Prepare(std::string& why);
    void Close();
    bool MoveAside();
    void OpenInMemory();
    bool StoreFileExists() const;
    OpenResult OpenCopyInMemory(std::string& why);
    void KeepInMemory(const prefs_salvage::Values& carried);
    bool Begin();
    bool End(bool ok);
    void RollbackIfOpen();

    // Either 0 or 1: a nested Transaction() runs its body without raising it.
    int depth_ = 0;
    // Set by a failing write inside a group and cleared only when the next outer group begins, so
    // later successes do not hide the failure.
    bool failed_ = false;
};

PreferenceStore::Impl::Impl(const std::string& dataDir)
    : path_((fs::path(dataDir) / "prefs.sqlite").string()) {
    RouteSqliteLog();
    std::string why;
    prefs_salvage::Values remains;
    ClearCompanions();
    OpenResult result = Inspect(why);
    if (result == OpenResult::Ok) result = Open(path_.c_str(), kFileWriteAhead, why);
    if (result == OpenResult::Damaged) {
        Log::Error("PreferenceStore: {} is damaged ({}); moving it aside", path_, why);
        remains = prefs_salvage::ReadWhatRemains(path_);
        if (MoveAside()) result = StartFresh(remains, why);
        if (result == OpenResult::Ok) ReportCarried(remains.size());
    } else if (result == OpenResult::Failed && !StoreFileExists()) {
        result = StartFresh({}, why);
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }
    // A store that is whole but cannot be written to (a full disk, a read-only card) still holds
    // the player's progress: it is read as it is, and the file is left alone for the session.
    std::string copyWhy;
    if (StoreFileExists() && OpenCopyInMemory(copyWhy) == OpenResult::Ok) {
        keptAsIs_ = true;
        Log::Error(
            "PreferenceStore: cannot write to {} ({}); the saved game is read as it is and left "
            "untouched: progress cannot be saved this session",
            path_, why);
        return;
    }
    Log::Error(
        "PreferenceStore: cannot use {} ({}); preferences are kept in memory only and will not be saved",
        path_, why);
    KeepInMemory(remains);
}

bool PreferenceStore::Impl::StoreFileExists() const {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path_, ec));
}

// The whole database file, read into an in-memory database. Its write-ahead log is not read: a
// store the game closed holds none, and one left by a crash stays on disk for the next launch.
OpenResult PreferenceStore::Impl::OpenCopyInMemory(std::string& why) {
    durable::ReadResult file = durable::ReadWholeFile(path_, kMostStoreBytes);
    if (file.status != durable::ReadStatus::Ok || file.bytes.size() < 100) {
        why = file.error.empty() ? "the file is too short" : file.error;
        return OpenResult::Failed;
    }
    // Bytes 18 and 19 of the header name the journal; an in-memory database cannot keep a
    // write-ahead log, so the copy is marked as using the plain one.
    if (file.bytes[18] == 2) file.bytes[18] = 1;
    if (file.bytes[19] == 2) file.bytes[19] = 1;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "cannot open an in-memory database";
        Close();
        return OpenResult::Failed;
    }
    const auto size = static_cast<sqlite3_int64>(file.bytes.size());
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!bytes) {
        why = "out of memory";
        Close();
        return OpenResult::Failed;
    }
    std::memcpy(bytes, file.bytes.data(), file.bytes.size());
    const unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE;
    if (sqlite3_deserialize(db_, "main", bytes, size, size, flags) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        Close();
        return OpenResult::Failed;
    }
    OpenResult result = Configure(false, why);
    if (result == OpenResult::Ok && !Prepare(why)) result = OpenResult::Failed;
    if (result != OpenResult::Ok) Close();
    return result;
}

// The last resort: an empty store in memory, with whatever could be read from a damaged one.
void PreferenceStore::Impl::KeepInMemory(const prefs_salvage::Values& carried) {
    OpenInMemory();
    std::string why;
    if (db_ && !carried.empty() && Carry(carried, why) != OpenResult::Ok)
        Log::Error("PreferenceStore: the values read from the damaged store cannot be kept ({})", why);
}

void PreferenceStore::Impl::ReportCarried(size_t count) {
    if (count == 0)
        Log::Error(
            "PreferenceStore: nothing could be read back from the damaged store; every preference "
            "starts from its default");
    else
        Log::Warning("PreferenceStore: {} value(s) could still be read from the damaged store and were kept",
                     count);
}

// A fresh store is only ever made whole under another name and then renamed into place, so a
// database file that is empty or holds no preference table was never one the game left: it is
// damage, not a first start.
OpenResult PreferenceStore::Impl::Inspect(std::string& why) {
    std::error_code ec;
    // The status is that of the path itself, not of a link's target, so a symbolic link is
    // reported as not a regular file.
    const fs::file_status status = fs::symlink_status(path_, ec);
    if (!fs::exists(status)) {
        why = "there is none";
        return OpenResult::Failed;
    }
    if (!fs::is_regular_file(status)) {
        why = "not a regular file";
        return OpenResult::Damaged;
    }
    const std::uintmax_t size = fs::file_size(path_, ec);
    // A size that cannot be read is not taken for zero; Open gets to judge that file.
    if (!ec && size == 0) {
        why = "the file is empty";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

// The journal and the log beside the database are read by SQLite without a look at what they are:
// anything but a regular file there (a pipe would hang the first read) is moved aside first.
void PreferenceStore::Impl::ClearCompanions() {
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        const fs::path companion = path_ + suffix;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(companion, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) continue;
        const fs::path side = durable::SideFileFor(companion);
        if (std::rename(companion.c_str(), side.c_str()) == 0)
            Log::Error("PreferenceStore: {} is not a regular file; it was moved aside to {}",
                       companion.string(), side.string());
        else
            Log::Error("PreferenceStore: {} is not a regular file and cannot be moved aside",
                       companion.string());
    }
}

// Builds the new database, with whatever was saved from the old one, under a temporary name with
// a plain journal (so all of it is in the one file), then renames it into place.
OpenResult PreferenceStore::Impl::StartFresh(const prefs_salvage::Values& carried, std::string& why) {
    const fs::path fresh = durable::TemporaryFileFor(path_);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) durable::RemoveFile(fresh.string() + suffix);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(fresh.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "cannot create a database";
        Close();
        return OpenResult::Failed;
    }
    OpenResult result = Configure(false, why);
    if (result == OpenResult::Ok && !Prepare(why)) result = OpenResult::Failed;
    if (result == OpenResult::Ok) result = Carry(carried, why);
    Close();
    if (result == OpenResult::Ok && std::rename(fresh.c_str(), path_.c_str()) != 0) {
        why = fmt::format("cannot rename {} into place", fresh.string());
        result = OpenResult::Failed;
    }
    if (result != OpenResult::Ok) {
        durable::RemoveFile(fresh);
        return OpenResult::Failed;
    }
    durable::SyncDirectory(fs::path(path_).parent_path());
    return Open(path_.c_str(), kFileWriteAhead, why);
}

// All rows go in as one transaction, and one row that fails undoes them all; StartFresh then drops
// the new file. Numbers are bound as integers and text as text, so each value keeps the type that
// GetInt and FindString check.
OpenResult PreferenceStore::Impl::Carry(const prefs_salvage::Values& carried, std::string& why) {
    if (!Begin()) {
        why = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    for (const auto& [key, value] : carried) {
        StatementUse use(upsert_.get());
        use.Text(1, key);
        if (value.integer)
            use.Int64(2, value.number);
        else
            use.Text(2, value.text);
        if (use.Step() != SQLITE_DONE) {
            // The message is read before End, whose rollback would replace it.
            why = sqlite3_errmsg(db_);
            End(false);
            return OpenResult::Failed;
        }
    }
    if (!End(true)) {
        why = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

OpenResult PreferenceStore::Impl::Open(const char* where, bool writeAhead, std::string& why) {
    // Only an in-memory store is created here; a file store is made by StartFresh.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    if (std::string_view(where) == ":memory:") flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(where, &db_, flags, nullptr);
    OpenResult result = OpenResult::Failed;
    if (rc == SQLITE_OK) {
        result = Configure(writeAhead, why);
        if (result == OpenResult::Ok && !Prepare(why)) result = OpenResult::Failed;
    } else {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    // SQLite reads a file only when a statement needs it, so a file of random bytes can open well
    // and fail later in Configure with SQLITE_NOTADB. Looking at the connection's last error turns
    // that Failed into Damaged. This must happen before Close discards the connection.
    if (result == OpenResult::Failed && db_ && IsDamageCode(sqlite3_extended_errcode(db_)))
        result = OpenResult::Damaged;
    if (result != OpenResult::Ok) Close();
    return result;
}

OpenResult PreferenceStore::Impl::Configure(bool writeAhead, std::string& why) {
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another connection is waited for up to 2000 milliseconds before a statement
    // gives up.
    sqlite3_busy_timeout(db_, 2000);
    // Fixed statements with no outside input; everything that carries a key or value is bound.
    // A database file with no preference table lost it to damage (a fresh one holds it
    // from the start); its pages may still hold values, so it is kept aside, not reused.
    if (writeAhead && LacksPreferenceTable()) {
        why = "it holds no preference table";
        return OpenResult::Damaged;
    }
    const char* setup[] = {writeAhead ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE",
                           "PRAGMA synchronous=FULL", kSchema};
    for (const char* sql : setup) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return OpenResult::Failed;
        }
    }
    // A file with a good header can still hold broken pages; catch that now rather than mid-game.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    Statement check(raw);
    // An intact database answers with the single row "ok", so the first row is enough to decide.
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    const unsigned char* text = sqlite3_column_text(check.get(), 0);
    std::string_view answer = text ? reinterpret_cast<const char*>(text) : "";
    if (answer != "ok") {
        // The full report can run to many lines; the first says enough for the log.
        why = fmt::format("integrity check: {}", answer.substr(0, answer.find('\n')));
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool PreferenceStore::Impl::LacksPreferenceTable() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", -1, &raw,
                           nullptr) != SQLITE_OK)
        return false;  // the integrity check that follows says what is wrong
    Statement query(raw);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return false;
    return sqlite3_column_int(query.get(), 0) == 0;
}

// Runs after Configure, since statements on prefs cannot compile without the table. On failure the
// ones already compiled stay until the caller's Close. BEGIN IMMEDIATE takes the write lock at
// once, so a busy database shows up in Begin and not halfway through a group.
bool PreferenceStore::Impl::Prepare(std::string& why) {
    struct Entry {
        Statement* target;
        const char* sql;
    } entries[] = {
        {&select_, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&deleteRange_, "DELETE FROM prefs WHERE key >= ?1 AND (?2 IS NULL OR key < ?2)"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (Entry& e : entries) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        e.target->reset(raw);
    }
    return true;
}

// Statements go before the connection, because sqlite3_close_v2 keeps a connection alive until its
// last statement is finalized. A second call finds only nulls and does nothing.
void PreferenceStore::Impl::Close() {
    for (Statement* s :
         {&select_, &upsert_, &delete_, &deleteAll_, &deleteRange_, &begin_, &commit_, &rollback_})
        s->reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Keeps the damaged bytes, journal included, next to where the fresh database will be.
bool PreferenceStore::Impl::MoveAside() {
    const fs::path original = path_;
    const fs::path side = durable::SideFileFor(original);
    // The database moves first: if that fails, nothing has been renamed and its log still lies
    // beside it.
    if (std::rename(original.c_str(), side.c_str()) != 0) {
        Log::Error("PreferenceStore: cannot move {} aside to {}", path_, side.string());
        return false;
    }
    for (const char* journal : {"-wal", "-journal"}) {
        // The log takes the side file's name plus its own suffix, the name SQLite looks for, so
        // the kept pair can still be opened together. It also no longer lies beside the fresh
        // database.
        fs::path from = original.string() + journal;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(from, ec)))
            std::rename(from.c_str(), (side.string() + journal).c_str());
    }
    durable::RemoveFile(original.string() + "-shm");  // only an index of the log, rebuilt on open
    durable::SyncDirectory(original.parent_path());
    Log::Error("PreferenceStore: the damaged database was kept as {}; starting a fresh one", side.string());
    return true;
}

// persistent_ stays false here, and path_ still names the file that was asked for. If this open
// fails too, db_ is null: writes return false and reads give their defaults.
void PreferenceStore::Impl::OpenInMemory() {
    std::string why;
    if (Open(":memory:", false, why) != OpenResult::Ok)
        Log::Error("PreferenceStore: cannot open even an in-memory store ({}); preferences are off", why);
}

bool PreferenceStore::Impl::Begin() {
    StatementUse use(begin_.get());
    if (use.Step() == SQLITE_DONE) return true;
    Log::Error("PreferenceStore: cannot start a transaction on {}: {}", path_, sqlite3_errmsg(db_));
    NoteWriteFailure();
    return false;
}

bool PreferenceStore::Impl::End(bool ok) {
    if (ok) {
        StatementUse use(commit_.get());
        if (use.Step() == SQLITE_DONE) return true;
        Log::Error("PreferenceStore: cannot commit to {}: {}", path_, sqlite3_errmsg(db_));
        NoteWriteFailure();
    }
    RollbackIfOpen();
    return false;
}

void PreferenceStore::Impl::RollbackIfOpen() {
    // SQLite ends some failed transactions by itself; a second rollback would only be an error.
    if (sqlite3_get_autocommit(db_)) return;
    StatementUse use(rollback_.get());
    use.Step();
}

// Runs one statement-level change; on its own it is a whole transaction, inside Transaction() it
// joins the group and a failure spoils the group.
template <typename Op>
bool PreferenceStore::Impl::Write(std::string_view what, const std::string& key, Op&& op) {
    if (!db_) return false;
    if (depth_ == 0 && !Begin()) return false;
    bool ok = op() == SQLITE_DONE;
    if (!ok) {
        Log::Error("PreferenceStore: cannot {} '{}' in {}: {}", what, key, path_, sqlite3_errmsg(db_));
        NoteWriteFailure();
    }
    if (depth_ > 0) {
        failed_ = failed_ || !ok;
        return ok;
    }
    return End(ok);
}

bool PreferenceStore::Impl::Transaction(const std::function<void()>& body) {
    // A nested call returns false if a write in the outer group failed earlier, even when its own
    // writes went well. Without a database the body still runs, and the result is false.
    if (depth_ > 0 || !db_) {
        body();
        return db_ && !failed_;
    }
    // Here the body is not run at all, so a false result does not tell the caller whether it ran.
    if (!Begin()) return false;
    depth_ = 1;
    failed_ = false;
    try {
        body();
    } catch (...) {
        // The depth is put back before the exception travels on, or later writes would think they
        // were still in a group and never commit.
        depth_ = 0;
        RollbackIfOpen();
        throw;
    }
    depth_ = 0;
    return End(!failed_);
}

// Calls onRow with the row's statement, or with nullptr when the key is absent or unreadable.
template <typename OnRow>
void PreferenceStore::Impl::Find(const std::string& key, OnRow&& onRow) const {
    if (!db_) {
        onRow(nullptr);
        return;
    }
    // The row lives only until use goes out of scope, so onRow must copy what it needs. It must
    // not read another key through Find either, as both would share select_. Inside a
    // Transaction() the read sees the group's own uncommitted writes.
    StatementUse use(select_.get());
    use.Text(1, key);
    int rc = use.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("PreferenceStore: cannot read '{}' from {}: {}", key, path_, sqlite3_errmsg(db_));
    onRow(rc == SQLITE_ROW ? use.Get() : nullptr);
}

bool PreferenceStore::Impl::Flush() {
    // A memory store, or a call inside a transaction, has nothing to fold now and reports true;
    // only a missing database gives false.
    if (!db_ || !persistent_ || depth_ > 0) return db_ != nullptr;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // A passive checkpoint does not wait for others. Whatever it could not fold stays in the log,
    // still committed, so a busy answer counts as success.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
    Log::Warning("PreferenceStore: cannot fold the write-ahead log into {}: {}", path_, sqlite3_errmsg(db_));
    return false;
}

PreferenceStore::PreferenceStore(const std::string& dataDir) : impl_(std::make_unique<Impl>(dataDir)) {}
// Defined here because unique_ptr can delete Impl only where its full definition is known.
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::SetInt(const std::string& key, int value) {
    // Step's code is taken as the return value before use is destroyed and resets the statement.
    // The upsert replaces an existing value whatever its type.
    return impl_->Write("write", key, [&] {
        StatementUse use(impl_->upsert_.get());
        use.Text(1, key);
        use.Int(2, value);
        return use.Step();
    });
}

bool PreferenceStore::SetString(const std::string& key, std::string_view value) {
    return impl_->Write("write", key, [&] {
        StatementUse use(impl_->upsert_.get());
        use.Text(1, key);
        use.Text(2, value);
        return use.Step();
    });
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    int result = defaultValue;
    impl_->Find(key, [&](sqlite3_stmt* row) {
        if (!row) return;
        int type = sqlite3_column_type(row, 0);
        sqlite3_int64 stored = type == SQLITE_INTEGER ? sqlite3_column_int64(row, 0) : 0;
        // The column holds 64-bit integers, and Carry may bring in any of them. A stored
        // 3000000000 is above INT_MAX (2147483647), so it yields the default with a warning
        // instead of wrapping to another number. An absent key gives the default silently.
        if (type == SQLITE_INTEGER && stored >= INT_MIN && stored <= INT_MAX) {
            result = static_cast<int>(stored);
        } else {
            Log::Warning("PreferenceStore: '{}' holds {}, not an integer; using the default {}", key,
                         type == SQLITE_INTEGER ? "an integer out of range" : ValueTypeName(type),
                         defaultValue);
        }
    });
    return result;
}

std::optional<std::string> PreferenceStore::FindString(const std::string& key) const {
    std::optional<std::string> result;
    impl_->Find(key, [&](sqlite3_stmt* row) {
        if (!row) return;
        int type = sqlite3_column_type(row, 0);
        if (type != SQLITE_TEXT) {
            Log::Warning("PreferenceStore: '{}' holds {}, not a string", key, ValueTypeName(type));
            return;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The size is asked for after the text, so it counts the bytes of that same form. An empty
        // stored string gives an empty value, not an absent one.
        result.emplace(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

std::optional<std::string> PreferenceStore::FindRawBytes(const std::string& key) const {
    std::optional<std::string> result;
    impl_->Find(key, [&](sqlite3_stmt* row) {
        if (!row) return;
        // A blob is read as a blob, so a zero byte inside it is kept; everything else as text.
        const bool blob = sqlite3_column_type(row, 0) == SQLITE_BLOB;
        const void* bytes = blob ? sqlite3_column_blob(row, 0) : sqlite3_column_text(row, 0);
        const auto size = static_cast<size_t>(sqlite3_column_bytes(row, 0));
        result.emplace(bytes ? static_cast<const char*>(bytes) : "", bytes ? size : 0);
    });
    return result;
}

// A key that holds an integer also ends in the default, after FindString's warning; a stored empty
// string is returned as it is.
std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return FindString(key).value_or(defaultValue);
}

bool PreferenceStore::HasKey(const std::string& key) const {
    bool found = false;
    // A value of any type counts as present, while a failed read looks the same as an absent key.
    impl_->Find(key, [&](sqlite3_stmt* row) { found = row != nullptr; });
    return found;
}

// Deleting a key that is not there still succeeds, since the statement completes without touching
// a row.
bool PreferenceStore::DeleteKey(const std::string& key) {
    return impl_->Write("delete", key, [&] {
        StatementUse use(impl_->delete_.get());
        use.Text(1, key);
        return use.Step();
    });
}

bool PreferenceStore::DeleteAll() {
    return impl_->Write("delete", "every key", [&] {
        StatementUse use(impl_->deleteAll_.get());
        return use.Step();
    });
}

bool PreferenceStore::DeleteKeysWithPrefix(std::string_view prefix) {
    if (prefix.empty()) return DeleteAll();
    // The prefix becomes a key range: "save." gives the bound "save/", so "save.1" is deleted and
    // "save/1" is kept. Unlike a LIKE pattern, this gives % and _ in a prefix no special meaning.
    const std::string upper = PrefixUpperBound(prefix);
    return impl_->Write("delete keys starting with", std::string(prefix), [&] {
        StatementUse use(impl_->deleteRange_.get());
        use.Text(1, prefix);
        if (upper.empty()) {
            // With no upper bound, the statement's "?2 IS NULL" test lets every key from the
            // prefix onwards match.
            use.Null(2);
        } else {
            use.Text(2, upper);
        }
        return use.Step();
    });
}

bool PreferenceStore::Transaction(const std::function<void()>& body) {
    return impl_->Transaction(body);
}
bool PreferenceStore::Flush() {
    return impl_->Flush();
}
bool PreferenceStore::IsPersistent() const {
    return impl_->persistent_;
}
bool PreferenceStore::IsReadOnlyCopy() const {
    return impl_->keptAsIs_;
}
bool PreferenceStore::WritesFailing() const {
    return impl_->writesFailing_;
}

const std::string& PreferenceStore::Path() const {
    return impl_->path_;
}

}  // namespace brisal
