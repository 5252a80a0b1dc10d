// A preferences file that cannot be read as ours is reported, kept next to the original path for a human
// to look at, and replaced by an empty store: the game starts as on a fresh install.
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;
using prefs_test::EntriesStartingWith;
using prefs_test::ExecSql;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;

// The same seed gives the same bytes on each call, so a test can rebuild what it wrote earlier and
// compare, without keeping a copy.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real preferences file big enough to span many pages.
void WriteGoodFile(const std::string& path) {
    // The store is closed when this function returns, so a caller can cut or alter the file
    // afterwards without an open connection in the way.
    auto store = SqlitePrefsStore::Open(path);
    for (int i = 0; i < 400; ++i)
        store->SetInt("progress.district." + std::to_string(i) + ".collectibles", i);
}

// One way to spoil the file: `make` leaves the damage at the given path, and `name` also becomes
// part of the test's name.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* problem;  // part of what the error line must say was wrong
};

const DamageCase kCases[] = {
    {"RandomBytes",
     [](const std::string& path) {
         WriteBytes(path, RandomBytes(8192, 1));
         // A different seed from the main file's, so the test can tell if the two were mixed up
         // when moved aside.
         WriteBytes(path + "-wal", RandomBytes(3000, 2));
     },
     "not a database"},
    {"Truncated",
     [](const std::string& path) {
         WriteGoodFile(path);
         // The first half keeps SQLite's header, so the file still passes for a database and the
         // damage lies in the missing pages.
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     "malformed"},
    {"UnrelatedSchema",
     [](const std::string& path) {
         // A failed ASSERT inside these lambdas leaves only the lambda; the test body that called
         // it carries on.
         ASSERT_EQ(
             ExecSql(path,
                     "CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES('x', 1);"),
             "");
     },
     "not a preferences database"},
    {"NewerSchemaVersion",
     [](const std::string& path) {
         WriteGoodFile(path);
         // Only the version number changes. The entries stay readable, so the file must be refused
         // for its version alone.
         ASSERT_EQ(ExecSql(path, "PRAGMA user_version=2"), "");
     },
     "schema version 2"},
    {"OurIdWrongColumns",
     [](const std::string& path) {
         // The id and version are set so that the table's columns are what is left to object to.
         ASSERT_EQ(ExecSql(path,
                           "CREATE TABLE prefs(key TEXT, value TEXT); PRAGMA application_id=1196183622;"
                           "PRAGMA user_version=1;"),
                   "");
     },
     "prefs table has columns"},
    {"Directory",
     [](const std::string& path) {
         fs::create_directory(path);
         // A file inside shows later that the directory was moved with its contents, not emptied
         // or recreated.
         WriteBytes(path + "/inside", "kept");
     },
     "is a directory"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Failures then print the case's name instead of raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedPrefsFileTest : public ::testing::TestWithParam<DamageCase> {
  protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
    }
    // Must be declared before `path_`, whose initialiser uses it.
    testing_support::TempDir dir_;
    std::string path_ = dir_.File("prefs.db");
};

TEST_P(DamagedPrefsFileTest, IsReportedMovedAsideAndReplacedByAFreshStore) {
    GetParam().make(path_);
    // Everything to be compared is read before Open, which moves the files away. A directory has
    // no bytes of its own to read, so its inner file is checked instead.
    const bool isDir = fs::is_directory(path_);
    const std::string original = isDir ? "" : ReadBytes(path_);
    const bool hadWal = fs::exists(path_ + "-wal");
    const std::string originalWal = hadWal ? ReadBytes(path_ + "-wal") : "";
    // Some cases open a real store while making the damage; clearing here leaves only what the
    // Open under test logs.
    LogCapture::Get().Clear();

    auto store = SqlitePrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    // WriteGoodFile stores this key, so finding it would mean old entries had leaked into the
    // fresh store.
    EXPECT_FALSE(store->HasKey("progress.district.1.collectibles"));

    const auto lines = LogCapture::Get().TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(path_ + " is damaged"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(GetParam().problem), std::string::npos) << lines[0].text;

    const auto aside = EntriesStartingWith(dir_.path(), "prefs.db.damaged-");
    ASSERT_FALSE(aside.empty());
    // A kept "-wal" file shares the prefix, so the list can hold two names. The main file must
    // come first, because "-wal" is appended to this path below.
    const std::string asidePath = dir_.File(aside[0]);
    EXPECT_NE(lines[0].text.find(asidePath), std::string::npos) << lines[0].text;
    if (isDir) {
        EXPECT_EQ(ReadBytes(asidePath + "/inside"), "kept");
    } else {
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary.
        EXPECT_TRUE(ReadBytes(asidePath) == original) << "the moved file does not hold the original bytes";
    }
    if (hadWal) {
        EXPECT_TRUE(ReadBytes(asidePath + "-wal") == originalWal);
        // The fresh store may have a "-wal" of its own at this path; only the old content is
        // forbidden, since SQLite could try to apply it to the new database.
        EXPECT_FALSE(fs::exists(path_ + "-wal") && ReadBytes(path_ + "-wal") == originalWal);
    }

    store->SetFloat("audio.music", 0.75f);
    // Closes the store first, so the value read next has to come from disk.
    store.reset();
    auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetFloat("audio.music"), 0.75f);
    EXPECT_TRUE(LogCapture::Get().TakeNew().empty());
    EXPECT_EQ(EntriesStartingWith(dir_.path(), "prefs.db.damaged-").size(), aside.size());
}

// Damage found again in the same second must not overwrite the first file kept aside.
TEST(DamagedPrefsFile, SecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
    Log::SetConsoleEnabled(false);
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteBytes(path, RandomBytes(4096, 3));
    // The returned store is a temporary and is gone at the end of the statement, which frees the
    // path for the next damaged file.
    SqlitePrefsStore::Open(path);
    WriteBytes(path, RandomBytes(4096, 4));
    SqlitePrefsStore::Open(path);
    const auto aside = EntriesStartingWith(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    const std::string first = ReadBytes(dir.File(aside[0])), second = ReadBytes(dir.File(aside[1]));
    // The names need not sort in the order the files were set aside, so each content may be in
    // either one.
    EXPECT_TRUE(first == RandomBytes(4096, 3) || second == RandomBytes(4096, 3));
    EXPECT_TRUE(first == RandomBytes(4096, 4) || second == RandomBytes(4096, 4));
}

// The case name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefsFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
