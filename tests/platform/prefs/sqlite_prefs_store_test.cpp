/*
 * Runs SqlitePrefsStore against real database files in a temporary directory and checks what
 * reaches the disk, what is logged and what survives reopening. The tests write through the store,
 * then use separate SQLite connections or a second store to read, spoil or lock the same file, so
 * they see the file's state and not the first store's own view. Problems are judged by counting
 * error lines in the shared LogCapture. SetUp clears it before each test, and a test that needs a
 * fresh count part-way clears it again.
 */
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "prefs_test_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace platform {
namespace {

using prefs_test::EntriesStartingWith;
using prefs_test::ExecSql;

class SqlitePrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
    }

    // The rows another connection sees, i.e. what has really been committed to the file.
    int CommittedRows() {
        sqlite3* db = nullptr;
        // Stays -1 when the file cannot be opened or the query fails, so a missing table is not
        // mistaken for an empty one, which gives 0.
        int rows = -1;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                rows = sqlite3_column_int(stmt, 0);
            }
            sqlite3_finalize(stmt);
        }
        // Closed on both paths, because a failed open can still leave a handle to release. The
        // statement must be finalized first, or sqlite3_close refuses with SQLITE_BUSY.
        sqlite3_close(db);
        return rows;
    }

    size_t Errors() const {
        size_t n = 0;
        for (const LogLine& line : LogCapture::Get().Lines()) n += line.level == LogLevel::Error;
        return n;
    }

    // Must stay declared above path_, whose initializer calls dir_.File().
    testing_support::TempDir dir_;
    std::string path_ = dir_.File("prefs.db");
};

TEST_F(SqlitePrefsStoreTest, WritesReachTheFileOnlyAtFrameEnd) {
    auto store = SqlitePrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    // 0 and not -1: opening has already committed the table, while the two writes are still
    // pending.
    EXPECT_EQ(CommittedRows(), 0);
    store->EndFrame();
    EXPECT_EQ(CommittedRows(), 2);
    store->DeleteKey("a");
    // A deletion waits for the frame end just as a write does.
    EXPECT_EQ(CommittedRows(), 2);
    store->EndFrame();
    EXPECT_EQ(CommittedRows(), 1);
    store->DeleteAll();
    store->EndFrame();
    EXPECT_EQ(CommittedRows(), 0);
}

TEST_F(SqlitePrefsStoreTest, ClosingSavesTheUnfinishedFrame) {
    // The temporary store is destroyed at the end of this statement with no EndFrame, so its
    // destructor has to commit the write.
    SqlitePrefsStore::Open(path_)->SetInt("graphics.quality", 3);
    // A clean close folds the log back into the file.
    EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
    auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("graphics.quality"), 3);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SqlitePrefsStoreTest, EmptyFileIsANewStoreNotADamagedOne) {
    prefs_test::WriteBytes(path_, "");
    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(Errors(), 0u);
    EXPECT_TRUE(EntriesStartingWith(dir_.path(), "prefs.db.damaged").empty());
    store->SetInt("x", 5);
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(path_)->GetInt("x"), 5);
}

TEST_F(SqlitePrefsStoreTest, RowsWithBadValuesAreSkippedAndNamed) {
    {
        // The inner scope closes the store, which creates the table and commits the good rows
        // before ExecSql adds to them.
        auto store = SqlitePrefsStore::Open(path_);
        store->SetInt("good.int", 4);
        store->SetFloat("good.float", 0.5f);
    }
    // The second column selects the type: 0 reads the integer in the third, 1 the float in the
    // fourth. 1099511627776 is 2^40, too wide for a 32-bit int, and 1e300 is beyond the float
    // maximum of about 3.4e38.
    ASSERT_EQ(ExecSql(path_,
                      "INSERT INTO prefs VALUES('bad.kind', 7, 1, NULL);"
                      "INSERT INTO prefs VALUES('text.kind', 'int', 1, NULL);"
                      "INSERT INTO prefs VALUES('wide.int', 0, 1099511627776, NULL);"
                      "INSERT INTO prefs VALUES('text.int', 0, 'seven', NULL);"
                      "INSERT INTO prefs VALUES('null.float', 1, NULL, NULL);"
                      "INSERT INTO prefs VALUES('huge.float', 1, NULL, 1e300);"
                      "INSERT INTO prefs VALUES('text.float', 1, NULL, 'half');"),
              "");
    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("good.int"), 4);
    EXPECT_EQ(store->GetFloat("good.float"), 0.5f);
    for (const char* key :
         {"bad.kind", "text.kind", "wide.int", "text.int", "null.float", "huge.float", "text.float"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_EQ(LogCapture::Get().Count(std::string("key '") + key + "'"), 1u) << key;
    }
    // One error for each of the seven bad rows. They do not condemn the whole file, so no damaged
    // copy appears beside it.
    EXPECT_EQ(Errors(), 7u);
    EXPECT_TRUE(EntriesStartingWith(dir_.path(), "prefs.db.damaged").empty());

    // Deleting such a key also clears its row, so it is not reported again.
    store->DeleteKey("bad.kind");
    // Overwriting with a valid value repairs a row too.
    store->SetInt("wide.int", 1);
    store.reset();
    // The first open logged both keys, and those old lines would spoil the zero counts below.
    LogCapture::Get().Clear();
    auto again = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(again->GetInt("wide.int"), 1);
    EXPECT_EQ(LogCapture::Get().Count("'bad.kind'"), 0u);
    EXPECT_EQ(LogCapture::Get().Count("'wide.int'"), 0u);
}

// Nowhere to write (no such directory, or a file where the directory should be): the game still runs, with
// preferences kept for the session.
TEST_F(SqlitePrefsStoreTest, UnwritableLocationFallsBackToMemory) {
    prefs_test::WriteBytes(dir_.File("not-a-dir"), "x");
    for (const std::string& path : {dir_.File("missing/prefs.db"), dir_.File("not-a-dir/prefs.db")}) {
        // Cleared for each path, so the single expected error belongs to this one.
        LogCapture::Get().Clear();
        auto store = SqlitePrefsStore::Open(path);
        EXPECT_FALSE(store->IsPersistent()) << path;
        EXPECT_EQ(Errors(), 1u) << path;
        EXPECT_TRUE(LogCapture::Get().Contains(path)) << path;
        store->SetInt("k", 1);
        store->EndFrame();
        store->Flush();
        EXPECT_EQ(store->GetInt("k"), 1);
        // Still the one error from opening: ending a frame and flushing in memory report nothing
        // more.
        EXPECT_EQ(Errors(), 1u);
    }
    EXPECT_EQ(prefs_test::ReadBytes(dir_.File("not-a-dir")), "x");
}

// Another program holding the write lock makes a frame's commit fail; the writes stay queued, the failure is
// reported once, and a later frame saves them.
TEST_F(SqlitePrefsStoreTest, FailedCommitIsReportedOnceAndRetried) {
    double now = 0;
    // The store reads time through this lambda, so the test moves the clock by changing now, which
    // has to outlive the store.
    auto store = SqlitePrefsStore::Open(path_, [&now] { return now; });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("a", 1);
    store->EndFrame();
    store->SetInt("b", 2);
    store->EndFrame();
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(LogCapture::Get().Contains("cannot save to " + path_));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // The lock is free again, but the clock still reads 0, so no retry is due.
    store->EndFrame();
    EXPECT_EQ(CommittedRows(), 0) << "tried again only once the retry second is up";
    now += SqlitePrefsStore::kRetrySeconds;
    store->EndFrame();
    // Both rows arrive together, though they were queued in different frames.
    EXPECT_EQ(CommittedRows(), 2);
    EXPECT_TRUE(LogCapture::Get().Contains("works again"));
    EXPECT_EQ(Errors(), 1u);
}

}  // namespace
}  // namespace platform
