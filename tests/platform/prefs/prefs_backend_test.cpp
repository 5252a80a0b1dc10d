// The same behaviour checks against every backend. "SqliteReopened" closes and reopens the file wherever a
// check settles, so each case also covers what the file keeps across a restart.
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Puts the memory store and the SQLite store through one set of checks by way of the shared
// PrefsStore interface. A case writes through store(), calls Settle() to end the frame, then reads
// through the reference Settle() returned. References taken before a Settle() must not be used
// after it, because the reopening variant destroys the store they point to. The database lives in
// the fixture's own temporary directory, so values from one case do not reach the next.
enum class Backend { Memory, Sqlite, SqliteReopened };

const char* Name(Backend b) {
    switch (b) {
        case Backend::Memory:
            return "Memory";
        case Backend::Sqlite:
            return "Sqlite";
        case Backend::SqliteReopened:
            return "SqliteReopened";
    }
    // A new enumerator needs its own case above: two parameters both called "Unknown" would give
    // the suite duplicate test names, which GoogleTest rejects.
    return "Unknown";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Backend.
void PrintTo(Backend b, std::ostream* os) {
    *os << Name(b);
}

class PrefsBackendTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
        store_ = Open();
    }

    std::unique_ptr<PrefsStore> Open() {
        if (GetParam() == Backend::Memory) return std::make_unique<MemoryPrefsStore>();
        auto store = SqlitePrefsStore::Open(dir_.File("prefs.db"));
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }

    // Ends the frame as the engine would; for SqliteReopened, also restarts from the file.
    PrefsStore& Settle() {
        store_->EndFrame();
        if (GetParam() == Backend::SqliteReopened) {
            // The old store must be gone before the file is opened again. Assigning Open()
            // directly would run it first and leave two stores on one file for a moment.
            store_.reset();
            store_ = Open();
        }
        return *store_;
    }

    PrefsStore& store() { return *store_; }

    // Declared before store_ so that it is destroyed after it: the store closes its file while the
    // directory object still exists.
    testing_support::TempDir dir_;
    std::unique_ptr<PrefsStore> store_;
};

// Compares floats by representation, since == treats 0.0f and -0.0f as equal. The copy through
// memcpy avoids the undefined behaviour of a pointer cast.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST_P(PrefsBackendTest, AbsentKeysReadAsNothing) {
    store().SetInt("present", 1);
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass reads inside the open frame, the second after it has ended; Settle() runs
        // only on the second.
        PrefsStore& s = pass == 0 ? store() : Settle();
        EXPECT_FALSE(s.HasKey("missing"));
        EXPECT_EQ(s.GetInt("missing"), std::nullopt);
        EXPECT_EQ(s.GetFloat("missing"), std::nullopt);
    }
}

TEST_P(PrefsBackendTest, IntsAndFloatsAreSeparateAndOverwritesChangeTheType) {
    store().SetInt("volume", 7);
    store().SetFloat("sensitivity", 1.5f);
    PrefsStore& s = Settle();
    EXPECT_EQ(s.GetInt("volume"), 7);
    EXPECT_EQ(s.GetFloat("volume"), std::nullopt);
    EXPECT_EQ(s.GetFloat("sensitivity"), 1.5f);
    EXPECT_EQ(s.GetInt("sensitivity"), std::nullopt);
    EXPECT_TRUE(s.HasKey("volume"));
    EXPECT_TRUE(s.HasKey("sensitivity"));

    // Each key now takes the other type. The earlier value has to disappear, not stay readable
    // through the getter of its old type.
    s.SetFloat("volume", 0.25f);
    s.SetInt("sensitivity", 3);
    PrefsStore& t = Settle();
    EXPECT_EQ(t.GetInt("volume"), std::nullopt);
    EXPECT_EQ(t.GetFloat("volume"), 0.25f);
    EXPECT_EQ(t.GetInt("sensitivity"), 3);
    EXPECT_EQ(t.GetFloat("sensitivity"), std::nullopt);
}

TEST_P(PrefsBackendTest, ReadsSeeWritesOfTheCurrentFrame) {
    store().SetInt("a", 1);
    store().SetInt("a", 2);
    store().SetFloat("b", 4.0f);
    store().DeleteKey("b");
    EXPECT_EQ(store().GetInt("a"), 2);
    EXPECT_FALSE(store().HasKey("b"));
    PrefsStore& s = Settle();
    EXPECT_EQ(s.GetInt("a"), 2);
    EXPECT_FALSE(s.HasKey("b"));
}

TEST_P(PrefsBackendTest, DeleteKeyRemovesOnlyThatKey) {
    store().SetInt("keep", 1);
    store().SetFloat("drop", 2.0f);
    PrefsStore& s = Settle();
    s.DeleteKey("drop");
    // Deleting a key that does not exist is allowed and must leave the others alone.
    s.DeleteKey("never-set");
    PrefsStore& t = Settle();
    EXPECT_FALSE(t.HasKey("drop"));
    EXPECT_EQ(t.GetFloat("drop"), std::nullopt);
    EXPECT_EQ(t.GetInt("keep"), 1);
    // A deleted key can come back in the same frame.
    t.DeleteKey("keep");
    t.SetFloat("keep", 9.0f);
    EXPECT_EQ(Settle().GetFloat("keep"), 9.0f);
}

TEST_P(PrefsBackendTest, DeleteAllEmptiesTheStoreButKeepsLaterWritesOfTheFrame) {
    store().SetInt("a", 1);
    store().SetFloat("b", 2.0f);
    PrefsStore& s = Settle();
    // Both keys are already settled here, so this clears stored values and not just pending ones.
    // The order within the frame counts: clearing after the write of "c" would lose it.
    s.DeleteAll();
    s.SetInt("c", 3);
    PrefsStore& t = Settle();
    EXPECT_FALSE(t.HasKey("a"));
    EXPECT_FALSE(t.HasKey("b"));
    EXPECT_EQ(t.GetInt("c"), 3);
}

TEST_P(PrefsBackendTest, KeysCompareExactly) {
    const std::vector<std::string> keys = {
        "Controls",
        "Controls ",
        " Controls",
        "controls",
        "CONTROLS",
        "Con trols",
        "Controls\t",
        "",
        "Lautstärke",
        "音量设置",
        "🎮 pad",
        "\xC3\xA9",   // é precomposed
        "e\xCC\x81",  // e + combining acute: looks the same, is another key
        std::string("a\0b", 3),
        "a",  // an embedded NUL does not end the key
    };
    // Every key gets its own number, so keys that were merged show up as a wrong value. If case
    // were ignored, "Controls" would read 104, written last by "CONTROLS", instead of 100.
    for (size_t i = 0; i < keys.size(); ++i) store().SetInt(keys[i], static_cast<int32_t>(i) + 100);
    PrefsStore& s = Settle();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s.GetInt(keys[i]), static_cast<int32_t>(i) + 100) << "key #" << i << " '" << keys[i] << "'";
    }
    EXPECT_FALSE(s.HasKey("Controls  "));
    // The explicit length keeps the NUL in the key; without it this would look up "a", which
    // exists.
    EXPECT_FALSE(s.HasKey(std::string("a\0", 2)));
}

TEST_P(PrefsBackendTest, ExtremeIntsRoundTrip) {
    const int32_t values[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, -1,
                              1};
    for (int32_t v : values) store().SetInt("i" + std::to_string(v), v);
    PrefsStore& s = Settle();
    for (int32_t v : values) EXPECT_EQ(s.GetInt("i" + std::to_string(v)), v);
}

TEST_P(PrefsBackendTest, FloatsRoundTripBitForBit) {
    using L = std::numeric_limits<float>;
    // The expected value is the float after the literal is rounded: 16777217 does not fit in a
    // float's 24-bit significand, so that entry is really 16777216.
    const float values[] = {L::max(), -L::max(),   L::min(),  L::denorm_min(), L::infinity(), -L::infinity(),
                            0.1f,     1.0f / 3.0f, -2.5e-20f, 16777217.0f,     0.0f,          L::epsilon()};
    for (size_t i = 0; i < std::size(values); ++i) store().SetFloat("f" + std::to_string(i), values[i]);
    PrefsStore& s = Settle();
    for (size_t i = 0; i < std::size(values); ++i) {
        std::optional<float> got = s.GetFloat("f" + std::to_string(i));
        // Fatal, because the next check dereferences the optional.
        ASSERT_TRUE(got.has_value()) << i;
        EXPECT_EQ(Bits(*got), Bits(values[i]))
            << "value #" << i << " " << values[i] << " read back as " << *got;
    }
}

// NaN is refused rather than stored: SQL REAL cannot hold it, and a NaN setting is a bug upstream anyway.
// Negative zero is kept as plain zero for the same reason.
TEST_P(PrefsBackendTest, NanIsRefusedAndNegativeZeroBecomesZero) {
    store().SetFloat("fov", 70.0f);
    PrefsStore& s = Settle();
    LogCapture::Get().Clear();
    s.SetFloat("fov", std::numeric_limits<float>::quiet_NaN());
    // This key has no earlier value, so refusal must leave it absent, while "fov" must keep its
    // 70.
    s.SetFloat("fresh", -std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("zero", -0.0f);
    EXPECT_EQ(LogCapture::Get().Count("NaN for key 'fov'"), 1u);
    EXPECT_EQ(LogCapture::Get().Count("NaN for key 'fresh'"), 1u);
    PrefsStore& t = Settle();
    EXPECT_EQ(t.GetFloat("fov"), 70.0f);
    EXPECT_FALSE(t.HasKey("fresh"));
    ASSERT_TRUE(t.GetFloat("zero").has_value());
    // Comparing with 0.0f would pass for either zero; only the sign bit tells them apart.
    EXPECT_FALSE(std::signbit(*t.GetFloat("zero")));
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefsBackendTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened),
                         [](const ::testing::TestParamInfo<Backend>& info) { return Name(info.param); });

}  // namespace
}  // namespace platform
