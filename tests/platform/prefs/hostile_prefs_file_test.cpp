// The preferences file under faults a player's machine can have: a prefs.db that is a link to some other
// file, and a disk with no space left. The player's saved values are never lost and nothing outside the
// data folder is written.
#include "full_disk_vfs.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;
using prefs_test::EntriesStartingWith;
using prefs_test::ReadBytes;

class HostilePrefsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
        fs::create_directories(dir_.path() / "data");
    }
    size_t Errors() const {
        size_t n = 0;
        for (const LogLine& line : LogCapture::Get().Lines()) n += line.level == LogLevel::Error;
        return n;
    }
    // A good file holding Cash 40 and Level 3, closed as the game closes it.
    void SaveProgress() {
        auto store = SqlitePrefsStore::Open(path_);
        store->SetInt("Cash", 40);
        store->SetInt("Level", 3);
        store->SetFloat("Music", 0.5f);
        store->Flush();
    }

    // The store's retry clock, moved by hand.
    SqlitePrefsStore::SecondsClock Clock() {
        return [this] { return now_; };
    }

    testing_support::TempDir dir_;
    std::string path_ = dir_.File("data/prefs.db");
    double now_ = 100;
};

// The link itself is moved aside like a damaged file; whatever it points at (a file of the player's, or
// nothing yet) is left exactly as it was.
TEST_F(HostilePrefsFile, APrefsFileThatIsALinkIsMovedAsideAndItsTargetLeftAlone) {
    const std::string target = dir_.File("elsewhere.txt");
    prefs_test::WriteBytes(target, "the player's own notes");
    for (const std::string& pointsAt : {target, dir_.File("not-yet-there.db")}) {
        SCOPED_TRACE(pointsAt);
        for (const std::string& old : EntriesStartingWith(dir_.path() / "data", "prefs.db"))
            fs::remove(dir_.path() / "data" / old);
        fs::create_symlink(pointsAt, path_);
        LogCapture::Get().Clear();
        {
            auto store = SqlitePrefsStore::Open(path_);
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_EQ(Errors(), 1u);
            EXPECT_TRUE(LogCapture::Get().Contains("symbolic link"));
            store->SetInt("Cash", 99);
            store->Flush();
        }
        EXPECT_FALSE(fs::is_symlink(path_));
        const auto aside = EntriesStartingWith(dir_.path() / "data", "prefs.db.damaged");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(fs::is_symlink(dir_.path() / "data" / aside[0]));
        EXPECT_EQ(ReadBytes(target), "the player's own notes");
        EXPECT_FALSE(fs::exists(dir_.File("not-yet-there.db")));
        EXPECT_EQ(SqlitePrefsStore::Open(path_)->GetInt("Cash"), 99);
    }
}

// A link in place of the write-ahead log would be written through on the first commit; the link goes, the
// player's file stays.
TEST_F(HostilePrefsFile, ALinkInPlaceOfTheLogIsRemovedAndTheProgressKept) {
    SaveProgress();
    const std::string target = dir_.File("elsewhere.txt");
    prefs_test::WriteBytes(target, "keep");
    fs::create_symlink(target, path_ + "-wal");
    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(store->GetInt("Level"), 3);
    store->SetInt("Cash", 1);
    store->Flush();
    EXPECT_TRUE(LogCapture::Get().Contains("symbolic link"));
    EXPECT_EQ(ReadBytes(target), "keep");
    EXPECT_TRUE(EntriesStartingWith(dir_.path() / "data", "prefs.db.damaged").empty());
}

// Started on a full disk: the saved values serve the game, writes are held, the player can be told, and
// once there is space again everything held goes out and nothing that was on disk is lost.
TEST_F(HostilePrefsFile, AFullDiskKeepsTheSavedValuesAndHoldsWritesUntilThereIsSpace) {
    SaveProgress();
    const std::string before = ReadBytes(path_);
    LogCapture::Get().Clear();
    std::unique_ptr<SqlitePrefsStore> store;
    {
        prefs_test::FullDiskVfs full;
        store = SqlitePrefsStore::Open(path_, Clock());
        EXPECT_TRUE(store->CannotSave());
        EXPECT_EQ(store->GetInt("Cash"), 40);
        EXPECT_EQ(store->GetInt("Level"), 3);
        EXPECT_EQ(store->GetFloat("Music"), 0.5f);
        Prefs::Use(store.get());
        EXPECT_TRUE(Prefs::CannotSave());
        Prefs::Use(nullptr);
        for (int frame = 0; frame < 5; ++frame) {
            store->SetInt("Cash", 50 + frame);
            store->EndFrame();
            now_ += 0.5;
        }
        store->DeleteKey("Music");
        store->Flush();
        EXPECT_EQ(store->GetInt("Cash"), 54);
        EXPECT_EQ(Errors(), 1u) << "said once, not every frame";
        EXPECT_TRUE(LogCapture::Get().Contains("not saved"));
        EXPECT_TRUE(EntriesStartingWith(dir_.path() / "data", "prefs.db.damaged").empty());
    }
    EXPECT_EQ(ReadBytes(path_), before) << "nothing was written while the disk was full";

    store->SetInt("Bought", 1);
    now_ += SqlitePrefsStore::kRetrySeconds;
    store->EndFrame();
    EXPECT_FALSE(store->CannotSave());
    EXPECT_TRUE(LogCapture::Get().Contains("saving resumes"));
    store.reset();
    auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("Cash"), 54);
    EXPECT_EQ(reopened->GetInt("Level"), 3);
    EXPECT_EQ(reopened->GetInt("Bought"), 1);
    EXPECT_FALSE(reopened->HasKey("Music"));
}

// A disk that stays full is tried about once a second, not at every frame (each try opens the file, its log
// and its index, and fails): frames of 0.02 s with progress to save in each, then space comes back.
TEST_F(HostilePrefsFile, AFullDiskIsTriedAgainOnceASecondNotEveryFrame) {
    SaveProgress();
    prefs_test::FullDiskVfs full;
    auto store = SqlitePrefsStore::Open(path_, Clock());
    ASSERT_TRUE(store->CannotSave());
    auto playFor = [&](int frames) {  // of 0.02 s
        const int before = full.opens();
        for (int i = 0; i < frames; ++i) {
            store->SetInt("Cash", store->GetInt("Cash").value_or(0) + 1);
            store->EndFrame();
            now_ += 0.02;
        }
        return full.opens() - before;
    };
    EXPECT_EQ(playFor(45), 0) << "no try within the first second after the failed open";
    const int oneTry = playFor(10);
    EXPECT_GT(oneTry, 0) << "tried again once the second was up";
    EXPECT_EQ(playFor(40), 0);
    EXPECT_EQ(playFor(150), 3 * oneTry) << "once a second";

    const int beforeFlush = full.opens();
    store->Flush();
    EXPECT_GT(full.opens(), beforeFlush) << "a flush (exit, pause) tries at once";
    EXPECT_TRUE(store->CannotSave());
    EXPECT_EQ(store->GetInt("Cash"), 40 + 245) << "every frame's write is still held";
}

// A file that could not even be read at start (no space for the log's index, no copy possible) keeps its
// rows: the first write once there is space takes every key this session never touched from the file.
TEST_F(HostilePrefsFile, RowsThatCouldNotBeReadAtStartAreTakenFromTheFileOnceItOpens) {
    SaveProgress();
    auto store = SqlitePrefsStore::Open(dir_.File("data/missing/prefs.db"), Clock());
    EXPECT_TRUE(store->CannotSave());
    fs::create_directories(dir_.path() / "data/missing");
    fs::copy_file(path_, dir_.File("data/missing/prefs.db"));
    store->SetInt("Cash", 7);
    now_ += SqlitePrefsStore::kRetrySeconds;
    store->EndFrame();
    EXPECT_FALSE(store->CannotSave());
    EXPECT_EQ(store->GetInt("Cash"), 7);
    EXPECT_EQ(store->GetInt("Level"), 3);
    EXPECT_EQ(SqlitePrefsStore::Open(dir_.File("data/missing/prefs.db"))->GetInt("Level"), 3);
}

}  // namespace
}  // namespace platform
