// The local store on SQLite: one table of string pairs in a file that other
// processes may open at the same time (see LocalStorage.h).
#include "storage/local-storage/LocalStorage.h"

#include <sqlite3.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "base/CCConsole.h"

namespace {

// One table of string pairs; the key is the primary key, so a set replaces.
const char* const kCreateSql = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)";
const char* const kSetSql = "REPLACE INTO data (key, value) VALUES (?1, ?2)";
const char* const kGetSql = "SELECT value FROM data WHERE key = ?1";
const char* const kRemoveSql = "DELETE FROM data WHERE key = ?1";
const char* const kClearSql = "DELETE FROM data";

// A statement that still finds the file locked after the busy timeout is
// tried again this many times in all: a second process's long transaction
// (a tool writing thousands of keys) must not cost this one its write.
const int kAttempts = 3;

sqlite3* s_db = nullptr;
sqlite3_stmt* s_setStmt = nullptr;
sqlite3_stmt* s_getStmt = nullptr;
sqlite3_stmt* s_removeStmt = nullptr;
sqlite3_stmt* s_clearStmt = nullptr;
int s_busyTimeoutMs = 5000;
// The path the open store was opened at: a store deleted or moved under the
// game is opened again there.
std::string s_path;
bool s_reopening = false;
// The store went away and could not be opened again: every call tries once
// more (its folder may be back).
bool s_lost = false;
std::string s_lastError;
// Why the last open failed ("" when none failed or one succeeded since).
std::string s_openError;

bool isBusy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Records and logs a failure of the store.
void fail(const char* what, const std::string& detail) {
    s_lastError = std::string(what) + " failed: " + detail;
    cocos2d::log("localStorage: %s", s_lastError.c_str());
}

void failSqlite(const char* what) { fail(what, s_db ? sqlite3_errmsg(s_db) : "no store"); }

// A call on a store that is not open fails with the reason the open gave.
bool requireOpen() {
    if (s_db) return true;
    s_lastError = s_openError.empty() ? std::string("the store is not open")
                                      : "the store is not open (" + s_openError + ")";
    return false;
}

void finalizeAll() {
    sqlite3_finalize(s_setStmt);
    sqlite3_finalize(s_getStmt);
    sqlite3_finalize(s_removeStmt);
    sqlite3_finalize(s_clearStmt);
    s_setStmt = s_getStmt = s_removeStmt = s_clearStmt = nullptr;
}

// Reading the schema can meet another process's lock too.
bool prepare(const char* sql, sqlite3_stmt** stmt) {
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        rc = sqlite3_prepare_v2(s_db, sql, -1, stmt, nullptr);
        if (!isBusy(rc)) break;
    }
    if (rc != SQLITE_OK) {
        *stmt = nullptr;
        return false;
    }
    return true;
}

// Steps a statement once, trying again while another process keeps the file
// locked beyond the busy timeout.
int stepWithRetry(sqlite3_stmt* stmt) {
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        rc = sqlite3_step(stmt);
        if (!isBusy(rc)) break;
        sqlite3_reset(stmt); // bindings stay
    }
    return rc;
}

// Runs a statement that returns no rows and resets it for the next use.
bool runToDone(sqlite3_stmt* stmt, const char* what) {
    int rc = stepWithRetry(stmt);
    bool ok = rc == SQLITE_DONE;
    if (!ok) failSqlite(what);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

// Runs one statement of the opening sequence; the first row's text, if any,
// goes to firstText.
bool runOnce(const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    if (!prepare(sql, &stmt)) return false;
    int rc = stepWithRetry(stmt);
    if (rc == SQLITE_ROW && firstText) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text) *firstText = reinterpret_cast<const char*>(text);
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Binds a byte string with its exact length (embedded NULs kept).
bool bindBytes(sqlite3_stmt* stmt, int index, const std::string& s) {
    return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool fitsSqlite(const std::string& s) { return s.size() <= static_cast<size_t>(0x7fffffff); }

} // namespace

namespace {

// False when the store could not be written where it lies: the file or its
// directory (which holds the write-ahead log) is read-only, or the file
// system is.
bool storeIsWritable(const std::string& fullpath) {
    size_t slash = fullpath.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : fullpath.substr(0, slash);
    if (access(dir.c_str(), W_OK) != 0) return false;
    return access(fullpath.c_str(), F_OK) != 0 || access(fullpath.c_str(), W_OK) == 0;
}

// "file:" URI of a path, for SQLite's URI parameters.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char buf[4];
            snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Opens the file and readies the statements; false with s_lastError set.
// `immutable` reads a store in write-ahead-log mode whose directory cannot
// hold the log's shared-memory file (nothing can change it there anyway).
bool openStore(const std::string& fullpath, bool readOnly, bool immutable = false) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = fullpath;
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        name = fileUri(fullpath) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &s_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = s_db ? sqlite3_errmsg(s_db) : "out of memory";
        if (s_db) sqlite3_close(s_db);
        s_db = nullptr;
        fail("open", "cannot open " + fullpath + ": " + why);
        return false;
    }
    // Set before the first statement: opening waits for another process's
    // lock like everything else.
    sqlite3_busy_timeout(s_db, s_busyTimeoutMs);
    const char* step = "prepare";
    bool ok = true;
    if (!readOnly) {
        // Write-ahead log: readers and the writer of another process do not
        // block each other, and a commit is one append to the log. With it,
        // synchronous NORMAL keeps every committed write across a crash of
        // the process (only a power cut can lose the last commits), without
        // a sync per write. Setting the mode is a write: a read-only store
        // keeps the mode it has.
        std::string mode;
        step = "journal mode";
        ok = runOnce("PRAGMA journal_mode=WAL", &mode);
        if (ok && mode != "wal")
            cocos2d::log("localStorage: %s is in journal mode \"%s\", not wal", fullpath.c_str(), mode.c_str());
        if (ok) {
            step = "synchronous level";
            ok = runOnce("PRAGMA synchronous=NORMAL");
        }
        if (ok) {
            step = "create table";
            ok = runOnce(kCreateSql);
        }
    }
    if (ok) {
        step = "prepare";
        ok = prepare(kSetSql, &s_setStmt) && prepare(kGetSql, &s_getStmt) && prepare(kRemoveSql, &s_removeStmt) &&
             prepare(kClearSql, &s_clearStmt);
    }
    if (!ok) {
        fail("open", std::string(step) + " of " + fullpath + ": " + sqlite3_errmsg(s_db));
        std::string why = s_lastError;
        localStorageFree();
        s_lastError = why;
        return false;
    }
    return true;
}

} // namespace

namespace {

// True while the open store is still the file at its path. SQLite compares
// the file's identity with what lies at the path now (a deleted file, or one
// moved away or replaced, is no longer there).
bool storeInPlace() {
    int moved = 0;
    if (sqlite3_file_control(s_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return true;
    return moved == 0;
}

// Before a call: a store deleted or moved while the game runs would take
// every later write into a file nobody will read again. It is closed and a
// new store opened at the path (logged once each time it happens).
bool ensureInPlace() {
    if (!s_db) {
        if (s_lost && !s_path.empty()) {
            std::string path = s_path;
            s_reopening = true;
            bool ok = localStorageInit(path);
            s_reopening = false;
            if (ok) {
                cocos2d::log("localStorage: %s is open again", path.c_str());
                return true;
            }
            s_lost = true;
        }
        return requireOpen();
    }
    if (storeInPlace() || s_reopening) return true;
    std::string path = s_path;
    cocos2d::log("localStorage: %s was deleted or moved while the game ran; a new store is opened there",
                 path.c_str());
    s_reopening = true;
    // The old store's log is emptied into it first: a log left at the path
    // would otherwise be read into whatever store is opened there.
    sqlite3_wal_checkpoint_v2(s_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    localStorageFree();
    // SQLite keeps the log of a store that has moved: with no store left at
    // the path, its log and index there would be read into the new one.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        unlink((path + "-wal").c_str());
        unlink((path + "-shm").c_str());
    }
    bool ok = localStorageInit(path);
    s_reopening = false;
    if (!ok) {
        s_lost = true;
        s_lastError = "the store was deleted or moved and cannot be opened again (" + s_openError + ")";
        return false;
    }
    return true;
}

} // namespace

bool localStorageInit(const std::string& fullpath) {
    localStorageFree();
    s_openError.clear();
    s_lastError.clear();
    if (fullpath.empty()) {
        s_openError = "no path";
        s_lastError = "open failed: no path";
        return false;
    }
    // A store that cannot be written is still read: the game keeps its
    // saved values, and every write fails with the reason.
    bool readOnly = !storeIsWritable(fullpath);
    bool ok = openStore(fullpath, readOnly);
    if (!ok && access(fullpath.c_str(), R_OK) == 0) {
        std::string why = s_lastError;
        ok = (!readOnly && openStore(fullpath, true)) || openStore(fullpath, true, true);
        readOnly = ok;
        if (!ok) s_lastError = why;
    }
    if (!ok) {
        s_openError = s_lastError;
        return false;
    }
    if (readOnly) cocos2d::log("localStorage: %s cannot be written; opened read-only", fullpath.c_str());
    s_path = fullpath;
    s_lost = false;
    s_lastError.clear();
    return true;
}

void localStorageFree() {
    if (!s_reopening) s_lost = false;
    if (!s_db) return;
    finalizeAll();
    sqlite3_close(s_db);
    s_db = nullptr;
    s_openError.clear();
}

bool localStorageIsOpen() { return s_db != nullptr; }

const std::string& localStorageLastError() { return s_lastError; }

void localStorageSetBusyTimeout(int ms) {
    s_busyTimeoutMs = ms < 0 ? 0 : ms;
    if (s_db) sqlite3_busy_timeout(s_db, s_busyTimeoutMs);
}

int localStorageGetBusyTimeout() { return s_busyTimeoutMs; }

namespace {

bool setOnce(const std::string& key, const std::string& value) {
    if (!bindBytes(s_setStmt, 1, key) || !bindBytes(s_setStmt, 2, value)) {
        failSqlite("setItem");
        sqlite3_clear_bindings(s_setStmt);
        return false;
    }
    return runToDone(s_setStmt, "setItem");
}

} // namespace

bool localStorageSetItem(const std::string& key, const std::string& value) {
    if (!ensureInPlace()) return false;
    s_lastError.clear();
    if (!fitsSqlite(key) || !fitsSqlite(value)) {
        fail("setItem", "key or value too long");
        return false;
    }
    if (!setOnce(key, value)) return false;
    if (storeInPlace()) return true;
    // Deleted or moved while this write ran: it went to the old file. Once
    // more into a new store at the path, else the write is reported lost.
    if (ensureInPlace() && setOnce(key, value) && storeInPlace()) return true;
    if (s_lastError.empty()) fail("setItem", "the store was deleted or moved during the write");
    return false;
}

bool localStorageGetItem(const std::string& key, std::string* out) {
    if (out) out->clear();
    if (!ensureInPlace()) return false;
    s_lastError.clear();
    if (!fitsSqlite(key)) return false; // no such key can have been stored
    if (!bindBytes(s_getStmt, 1, key)) {
        failSqlite("getItem");
        sqlite3_clear_bindings(s_getStmt);
        return false;
    }
    bool found = false;
    int rc = stepWithRetry(s_getStmt);
    if (rc == SQLITE_ROW) {
        found = true;
        // column_bytes after column_text gives the stored length (NULs kept).
        const unsigned char* text = sqlite3_column_text(s_getStmt, 0);
        int len = sqlite3_column_bytes(s_getStmt, 0);
        if (out && text && len > 0) out->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
    } else if (rc != SQLITE_DONE) {
        failSqlite("getItem");
    }
    sqlite3_reset(s_getStmt);
    sqlite3_clear_bindings(s_getStmt);
    return found;
}

bool localStorageRemoveItem(const std::string& key) {
    if (!ensureInPlace()) return false;
    s_lastError.clear();
    if (!fitsSqlite(key)) return true; // never stored
    if (!bindBytes(s_removeStmt, 1, key)) {
        failSqlite("removeItem");
        sqlite3_clear_bindings(s_removeStmt);
        return false;
    }
    return runToDone(s_removeStmt, "removeItem");
}

bool localStorageClear() {
    if (!ensureInPlace()) return false;
    s_lastError.clear();
    return runToDone(s_clearStmt, "clear");
}
