#include "storage/local-storage/LocalStorage.h"

#include <sqlite3.h>

#include "base/CCConsole.h"

namespace {

// One table of string pairs; the key is the primary key, so a set replaces.
const char* const kCreateSql = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)";
const char* const kSetSql = "REPLACE INTO data (key, value) VALUES (?1, ?2)";
const char* const kGetSql = "SELECT value FROM data WHERE key = ?1";
const char* const kRemoveSql = "DELETE FROM data WHERE key = ?1";
const char* const kClearSql = "DELETE FROM data";

sqlite3* s_db = nullptr;
sqlite3_stmt* s_setStmt = nullptr;
sqlite3_stmt* s_getStmt = nullptr;
sqlite3_stmt* s_removeStmt = nullptr;
sqlite3_stmt* s_clearStmt = nullptr;

void logSqliteError(const char* what) {
    cocos2d::log("localStorage: %s failed: %s", what, s_db ? sqlite3_errmsg(s_db) : "no store");
}

void finalizeAll() {
    sqlite3_finalize(s_setStmt);
    sqlite3_finalize(s_getStmt);
    sqlite3_finalize(s_removeStmt);
    sqlite3_finalize(s_clearStmt);
    s_setStmt = s_getStmt = s_removeStmt = s_clearStmt = nullptr;
}

bool prepare(const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v2(s_db, sql, -1, stmt, nullptr) != SQLITE_OK) {
        logSqliteError("prepare");
        *stmt = nullptr;
        return false;
    }
    return true;
}

// Binds a byte string with its exact length (embedded NULs kept).
bool bindBytes(sqlite3_stmt* stmt, int index, const std::string& s) {
    return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Runs a statement that returns no rows and resets it for the next use.
bool runToDone(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_DONE;
    if (!ok) logSqliteError(what);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool fitsSqlite(const std::string& s) {
    return s.size() <= static_cast<size_t>(0x7fffffff);
}

} // namespace

bool localStorageInit(const std::string& fullpath) {
    localStorageFree();
    if (fullpath.empty()) return false;
    int rc = sqlite3_open_v2(fullpath.c_str(), &s_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        cocos2d::log("localStorage: cannot open %s: %s", fullpath.c_str(), s_db ? sqlite3_errmsg(s_db) : "out of memory");
        if (s_db) sqlite3_close(s_db);
        s_db = nullptr;
        return false;
    }
    // Another process (a second copy of the game) may hold the file briefly.
    sqlite3_busy_timeout(s_db, 2000);
    char* err = nullptr;
    if (sqlite3_exec(s_db, kCreateSql, nullptr, nullptr, &err) != SQLITE_OK) {
        cocos2d::log("localStorage: cannot create table: %s", err ? err : "?");
        sqlite3_free(err);
        localStorageFree();
        return false;
    }
    if (!prepare(kSetSql, &s_setStmt) || !prepare(kGetSql, &s_getStmt) || !prepare(kRemoveSql, &s_removeStmt) ||
        !prepare(kClearSql, &s_clearStmt)) {
        localStorageFree();
        return false;
    }
    return true;
}

void localStorageFree() {
    if (!s_db) return;
    finalizeAll();
    sqlite3_close(s_db);
    s_db = nullptr;
}

bool localStorageIsOpen() { return s_db != nullptr; }

bool localStorageSetItem(const std::string& key, const std::string& value) {
    if (!s_db) return false;
    if (!fitsSqlite(key) || !fitsSqlite(value)) return false;
    if (!bindBytes(s_setStmt, 1, key) || !bindBytes(s_setStmt, 2, value)) {
        logSqliteError("bind");
        sqlite3_clear_bindings(s_setStmt);
        return false;
    }
    return runToDone(s_setStmt, "setItem");
}

bool localStorageGetItem(const std::string& key, std::string* out) {
    if (out) out->clear();
    if (!s_db || !fitsSqlite(key)) return false;
    if (!bindBytes(s_getStmt, 1, key)) {
        logSqliteError("bind");
        sqlite3_clear_bindings(s_getStmt);
        return false;
    }
    bool found = false;
    int rc = sqlite3_step(s_getStmt);
    if (rc == SQLITE_ROW) {
        found = true;
        // column_bytes after column_text gives the stored length (NULs kept).
        const unsigned char* text = sqlite3_column_text(s_getStmt, 0);
        int len = sqlite3_column_bytes(s_getStmt, 0);
        if (out && text && len > 0) out->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
    } else if (rc != SQLITE_DONE) {
        logSqliteError("getItem");
    }
    sqlite3_reset(s_getStmt);
    sqlite3_clear_bindings(s_getStmt);
    return found;
}

bool localStorageRemoveItem(const std::string& key) {
    if (!s_db || !fitsSqlite(key)) return false;
    if (!bindBytes(s_removeStmt, 1, key)) {
        logSqliteError("bind");
        sqlite3_clear_bindings(s_removeStmt);
        return false;
    }
    return runToDone(s_removeStmt, "removeItem");
}

bool localStorageClear() {
    if (!s_db) return false;
    return runToDone(s_clearStmt, "clear");
}
