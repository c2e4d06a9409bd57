#include "platform/storage/PreferenceSalvage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/storage/RecordParser.h"

namespace brisal::prefs_salvage {
namespace {

// A store of the game's own holds kilobytes; a file far past that is not worth reading back.
constexpr std::int64_t kMostStoreBytes = 64ll * 1024 * 1024;

// Reads rows in the given order until the first one that cannot be read.
void Scan(sqlite3* db, const char* sql, Values& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(raw, 0);
        if (!key) continue;
        Value value;
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER:
                value.integer = true;
                value.number = sqlite3_column_int64(raw, 1);
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                const auto size = static_cast<size_t>(sqlite3_column_bytes(raw, 1));
                if (!text || size > kMostRecordBytes) continue;
                value.text.assign(text, size);
                break;
            }
            default:
                continue;
        }
        const auto* k = reinterpret_cast<const char*>(key);
        out.try_emplace(std::string(k, static_cast<size_t>(sqlite3_column_bytes(raw, 0))), std::move(value));
    }
    sqlite3_finalize(raw);
}

}  // namespace

Values ReadWhatRemains(const std::string& path) {
    Values found;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMostStoreBytes)
        return found;
    // Reading may make a log and its index beside the file; only what was there before is kept
    // aside with it.
    std::vector<std::string> made;
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat companion {};
        if (::lstat((path + suffix).c_str(), &companion) != 0) made.push_back(path + suffix);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
        // Lets a file cut short be read up to its end instead of refused as a whole.
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        Scan(db, "SELECT key, value FROM prefs ORDER BY key ASC", found);
        Scan(db, "SELECT key, value FROM prefs ORDER BY key DESC", found);
    }
    sqlite3_close_v2(db);
    for (const std::string& file : made) ::unlink(file.c_str());
    return found;
}

}  // namespace brisal::prefs_salvage
