#pragma once
// Lets tests damage a preference store the way an outside writer could (a dropped table, say),
// below the store's own interface. Only the engine layer's tests may speak SQL directly.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace brisal::storage_test {

inline void ExecuteSql(const std::string& database, const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace brisal::storage_test
