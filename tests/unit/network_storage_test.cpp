// The engine's local store on SQLite.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

#include "storage/local-storage/LocalStorage.h"

namespace {

// Gives each test a fresh store in its own temporary directory, opened before the test body runs.
class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv-ls-XXXXXX";
        // mkdtemp replaces the XXXXXX with a unique name and creates the directory, so tests never
        // share a database file.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/jsb.sqlite";
        ASSERT_TRUE(localStorageInit(path));
    }
    void TearDown() override {
        localStorageFree();
        // Sets the busy timeout back to 5000 ms, because AWriteThatCannotLandReportsWhy lowers it
        // to 50 and it would otherwise carry into later tests.
        localStorageSetBusyTimeout(5000);
        // Removes the database together with its -wal and -shm side files, which write-ahead-log
        // mode creates; rmdir only succeeds on an empty directory.
        for (const char* tail : {"", "-wal", "-shm"}) unlink((path + tail).c_str());
        rmdir(dir.c_str());
    }
    std::string dir, path;
};

TEST_F(LocalStorageTest, SetGetReplaceRemove) {
    std::string v = "untouched";
    // A miss returns false and also clears the output: v held "untouched" and comes back empty.
    EXPECT_FALSE(localStorageGetItem("missing", &v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(localStorageSetItem("k", "1"));
    EXPECT_TRUE(localStorageSetItem("k", "2"));
    EXPECT_TRUE(localStorageGetItem("k", &v));
    EXPECT_EQ(v, "2");
    // An empty value is stored as a real entry, so it returns true and stays distinct from a
    // missing key.
    EXPECT_TRUE(localStorageSetItem("empty", ""));
    EXPECT_TRUE(localStorageGetItem("empty", &v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(localStorageRemoveItem("k"));
    EXPECT_FALSE(localStorageGetItem("k", &v));
    // Removing a key that was never there still counts as success.
    EXPECT_TRUE(localStorageRemoveItem("never-there"));
}

TEST_F(LocalStorageTest, ValuesComeBackByteForByte) {
    // Each case serves as both key and value. Together they cover quotes, SQL-shaped text, an
    // embedded NUL (an explicit length of 10 keeps it), multi-byte UTF-8, 100000 bytes and control
    // characters.
    const std::string cases[] = {
        "it's \"quoted\"",
        "'); DROP TABLE data; --",
        "x' OR '1'='1",
        std::string("nul\0inside", 10),
        "h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x98\x80",
        std::string(100000, 'z'),
        "line\nbreak\r\n\ttab",
    };
    for (const std::string& c : cases) {
        ASSERT_TRUE(localStorageSetItem(c, c));
        std::string back;
        ASSERT_TRUE(localStorageGetItem(c, &back));
        EXPECT_EQ(back, c);
    }
    // The SQL-looking texts did nothing to the table.
    std::string back;
    // If an SQL-shaped key had been run as SQL, the table or its first row would be gone and this
    // read would fail.
    EXPECT_TRUE(localStorageGetItem("it's \"quoted\"", &back));
}

TEST_F(LocalStorageTest, KeysDifferingAfterNulAreDistinct) {
    // Both keys are 3 bytes long with a NUL at index 1. They are told apart only if the whole
    // length is compared, and the plain key "k" must match neither.
    std::string a("k\0a", 3), b("k\0b", 3);
    localStorageSetItem(a, "A");
    localStorageSetItem(b, "B");
    std::string v;
    ASSERT_TRUE(localStorageGetItem(a, &v));
    EXPECT_EQ(v, "A");
    ASSERT_TRUE(localStorageGetItem(b, &v));
    EXPECT_EQ(v, "B");
    EXPECT_FALSE(localStorageGetItem("k", &v));
}

TEST_F(LocalStorageTest, SurvivesCloseAndReopen) {
    localStorageSetItem("score", "42");
    localStorageFree();
    EXPECT_FALSE(localStorageIsOpen());
    std::string v;
    // While the store is closed, reads and writes both fail instead of reopening it implicitly.
    EXPECT_FALSE(localStorageGetItem("score", &v)) << "nothing is read while closed";
    EXPECT_FALSE(localStorageSetItem("x", "y"));
    // Reopening the same path brings back the value written before the close.
    ASSERT_TRUE(localStorageInit(path));
    EXPECT_TRUE(localStorageGetItem("score", &v));
    EXPECT_EQ(v, "42");
}

TEST_F(LocalStorageTest, FreeTwiceAndInitAgainAreSafe) {
    // Freeing a store that is already closed does nothing, so calling it twice is harmless.
    localStorageFree();
    localStorageFree();
    ASSERT_TRUE(localStorageInit(path));
    ASSERT_TRUE(localStorageInit(path)); // closes the open one first
    EXPECT_TRUE(localStorageSetItem("a", "b"));
}

// Runs outside the fixture and first frees any store still open, so localStorageIsOpen reflects
// only this failed init.
TEST(LocalStorageOpen, UnopenablePathFailsCleanly) {
    localStorageFree();
    EXPECT_FALSE(localStorageInit("/nonexistent-dir-lv/sub/jsb.sqlite"));
    EXPECT_FALSE(localStorageIsOpen());
    std::string v;
    EXPECT_FALSE(localStorageGetItem("a", &v));
    // Every later call says why, so the binding can report it.
    EXPECT_EQ(localStorageLastError().rfind("the store is not open (open failed: cannot open "
                                            "/nonexistent-dir-lv/sub/jsb.sqlite",
                                            0),
              0u)
        << localStorageLastError();
    EXPECT_FALSE(localStorageSetItem("a", "b"));
    EXPECT_FALSE(localStorageRemoveItem("a"));
    EXPECT_NE(localStorageLastError(), "");
    // Leaves the store closed and in a known state for whichever test runs next.
    localStorageFree();
}

// A second connection to the same file, as another process would hold it.
struct OtherConnection {
    // Uses EXPECT rather than ASSERT because a constructor cannot return early the way a fatal
    // gtest assertion needs.
    explicit OtherConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Makes this connection wait up to 5000 ms for locks instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
    }
    ~OtherConnection() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Returns the first column of the first row as text, or "" when preparing fails or no row
    // comes back.
    std::string text(const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Finalizing a null statement is a no-op in SQLite, so this also covers a failed prepare.
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db = nullptr;
};

TEST_F(LocalStorageTest, KeptInWriteAheadLogMode) {
    OtherConnection other(path);
    // The journal mode is stored in the database file, so a separate connection sees "wal" as set
    // by localStorageInit.
    EXPECT_EQ(other.text("PRAGMA journal_mode"), "wal");
    // A committed write is in the file for every other reader at once.
    ASSERT_TRUE(localStorageSetItem("k", "committed"));
    // The other connection reads the value straight after setItem returns, with no close or reopen
    // of the store.
    EXPECT_EQ(other.text("SELECT value FROM data WHERE key = 'k'"), "committed");
}

TEST_F(LocalStorageTest, AWriteWaitsForAnotherWritersLock) {
    OtherConnection other(path);
    // BEGIN IMMEDIATE takes the write lock and the transaction is left open, so the other
    // connection keeps holding it.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; REPLACE INTO data VALUES ('theirs', '1')"), SQLITE_OK);
    // The other writer lets go a while after the write has started; the
    // flag goes up before it does, so a write that returns with the flag
    // down did not wait for the lock.
    std::atomic<bool> letGo{false};
    // Sleeps 300 ms, well inside the fixture's 5000 ms busy timeout, then raises the flag and only
    // after that commits and releases the lock.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        letGo = true;
        other.exec("COMMIT");
    });
    EXPECT_TRUE(localStorageSetItem("mine", "2")) << localStorageLastError();
    EXPECT_TRUE(letGo.load()) << "the write landed while another writer held the lock";
    release.join();
    std::string v;
    // Both rows are present: the other writer's commit and this write, which went in after it.
    EXPECT_TRUE(localStorageGetItem("theirs", &v));
    EXPECT_TRUE(localStorageGetItem("mine", &v));
    EXPECT_EQ(v, "2");
}

TEST_F(LocalStorageTest, AWriteThatCannotLandReportsWhy) {
    // With only 50 ms allowed, a write that meets a held lock gives up quickly instead of waiting.
    localStorageSetBusyTimeout(50);
    // Written before the other connection takes the lock, so a committed row is there for the read
    // checks below.
    ASSERT_TRUE(localStorageSetItem("before", "x"));
    OtherConnection other(path);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; REPLACE INTO data VALUES ('held', '1')"), SQLITE_OK);
    EXPECT_FALSE(localStorageSetItem("k", "v"));
    EXPECT_EQ(localStorageLastError(), "setItem failed: database is locked");
    EXPECT_FALSE(localStorageRemoveItem("before"));
    EXPECT_EQ(localStorageLastError(), "removeItem failed: database is locked");
    // Readers are not held up by the writer, and an absent key is no failure.
    std::string v;
    // In write-ahead-log mode a reader still sees the last committed data while another connection
    // holds the write lock.
    EXPECT_TRUE(localStorageGetItem("before", &v));
    EXPECT_EQ(v, "x");
    EXPECT_FALSE(localStorageGetItem("k", &v));
    // A plain miss clears the last error, so the earlier "database is locked" text does not
    // linger.
    EXPECT_EQ(localStorageLastError(), "");
    other.exec("COMMIT");
    // After the other side commits, writing works again and the error is cleared.
    EXPECT_TRUE(localStorageSetItem("k", "v"));
    EXPECT_EQ(localStorageLastError(), "");
}

TEST(LocalStorageOpen, OpeningWaitsForAnotherProcesssLock) {
    localStorageFree();
    char tmpl[] = "/tmp/lv-ls-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string path = std::string(tmpl) + "/jsb.sqlite";
    {
        // A store in the old rollback-journal form, locked whole by another
        // process while this one opens it.
        OtherConnection other(path);
        // A plain sqlite3 connection creates the table, so the file starts in rollback-journal
        // mode, not write-ahead-log mode.
        ASSERT_EQ(other.exec("CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT);"
                             "INSERT INTO data VALUES ('old', 'kept')"),
                  SQLITE_OK);
        // BEGIN EXCLUSIVE locks the whole file, readers included, until the release thread commits
        // 300 ms later.
        ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; INSERT INTO data VALUES ('late', 'too')"), SQLITE_OK);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.exec("COMMIT");
        });
        bool opened = localStorageInit(path);
        // Joined before the check, so the thread is finished with other before the block ends and
        // its connection closes.
        release.join();
        EXPECT_TRUE(opened) << localStorageLastError();
    }
    std::string v;
    EXPECT_TRUE(localStorageGetItem("old", &v));
    EXPECT_EQ(v, "kept");
    // The row committed while init was waiting must be visible, which shows init waited for the
    // lock instead of failing.
    EXPECT_TRUE(localStorageGetItem("late", &v));
    EXPECT_TRUE(localStorageSetItem("new", "1"));
    localStorageFree();
    // Cleanup is done by hand because this test does not use the fixture.
    for (const char* tail : {"", "-wal", "-shm"}) unlink((path + tail).c_str());
    rmdir(tmpl);
}

} // namespace
