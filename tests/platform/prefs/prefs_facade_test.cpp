#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

size_t Warnings() {
    size_t n = 0;
    for (const LogLine& line : LogCapture::Get().Lines()) n += line.level == LogLevel::Warning;
    return n;
}

// The warning is once per process, so this is the only test in the binary that calls the facade with no
// store installed.
TEST(PrefsFacade, WithoutAStoreReadsGiveDefaultsWritesAreDroppedAndOneWarningIsLogged) {
    Log::SetConsoleEnabled(false);
    LogCapture::Get().Clear();
    Prefs::Use(nullptr);
    EXPECT_EQ(Prefs::GetInt("coins"), 0);
    EXPECT_EQ(Prefs::GetInt("coins", 250), 250);
    EXPECT_EQ(Prefs::GetFloat("fov", 70.0f), 70.0f);
    Prefs::SetInt("coins", 5);
    Prefs::SetFloat("fov", 90.0f);
    EXPECT_EQ(Prefs::GetInt("coins", 250), 250);
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteKey("coins");
    Prefs::DeleteAll();
    Prefs::Save();
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(LogCapture::Get().Contains("GetInt('coins') with no preferences store installed"));
}

TEST(PrefsFacade, ForwardsToTheInstalledStore) {
    Log::SetConsoleEnabled(false);
    LogCapture::Get().Clear();
    MemoryPrefsStore store;
    Prefs::Use(&store);
    EXPECT_EQ(Prefs::Current(), &store);
    Prefs::SetInt("coins", 5);
    Prefs::SetFloat("fov", 90.0f);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(Prefs::GetInt("coins", 250), 5);
    EXPECT_EQ(Prefs::GetFloat("fov", 70.0f), 90.0f);
    // A key of the other type reads as absent, so the caller's default applies.
    EXPECT_EQ(Prefs::GetInt("fov", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("coins", -1.0f), -1.0f);
    EXPECT_TRUE(Prefs::HasKey("fov"));
    Prefs::DeleteKey("fov");
    EXPECT_FALSE(store.HasKey("fov"));
    Prefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(Warnings(), 0u);
    Prefs::Use(nullptr);
    EXPECT_EQ(Prefs::Current(), nullptr);
}

TEST(PrefsFacade, SaveCommitsTheFileBackendMidFrame) {
    Log::SetConsoleEnabled(false);
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto store = SqlitePrefsStore::Open(path);
    Prefs::Use(store.get());
    Prefs::SetInt("checkpoint", 12);
    Prefs::Save();
    // A second store on the same file sees only what was committed.
    EXPECT_EQ(SqlitePrefsStore::Open(path)->GetInt("checkpoint"), 12);
    Prefs::Use(nullptr);
}

}  // namespace
}  // namespace platform
