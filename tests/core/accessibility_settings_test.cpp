// The accessibility settings: their defaults, their keys surviving a restart, damaged values falling back
// one by one, and the text sizes the panel steps through.
#include "core/accessibility_settings.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::Prefs;

// Gives each test its own in-memory store, because GoogleTest builds a new fixture object per
// test; nothing saved by one test reaches the next.
struct AccessibilityStore : ::testing::Test {
    platform::MemoryPrefsStore store;
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        Prefs::Use(&store);
    }
    // Prefs was handed the address of the member store, so it is detached before the fixture is
    // destroyed.
    void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(AccessibilityStore, SlowMotionIsOnUntilSwitchedOffAndEverySettingSurvivesARestart) {
    const AccessibilitySettings fresh = AccessibilitySettings::Load();
    EXPECT_TRUE(fresh.slowMotion);
    EXPECT_FALSE(fresh.colourBlindHud);
    EXPECT_EQ(fresh.textSize, HudTextSize::Normal);

    // All three values differ from the defaults checked above, so a setting that was not saved
    // shows up after the reload.
    AccessibilitySettings{false, true, HudTextSize::Large}.Save();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt(pref_keys::kSlowMotion, -1), 0);
    const AccessibilitySettings again = AccessibilitySettings::Load();
    EXPECT_FALSE(again.slowMotion);
    EXPECT_TRUE(again.colourBlindHud);
    EXPECT_EQ(again.textSize, HudTextSize::Large);
}

TEST_F(AccessibilityStore, DamagedValuesFallBackToTheirDefaultsOneByOne) {
    Prefs::SetInt(pref_keys::kSlowMotion, 0);
    Prefs::SetInt(pref_keys::kColourBlindHud, 5);
    // 3 names no size, so Load gives Normal, while the slow motion value of 0 stays.
    Prefs::SetInt(pref_keys::kHudTextSize, 3);
    AccessibilitySettings s = AccessibilitySettings::Load();
    EXPECT_FALSE(s.slowMotion);  // a sound value is kept beside damaged ones
    EXPECT_FALSE(s.colourBlindHud);
    EXPECT_EQ(s.textSize, HudTextSize::Normal);

    Prefs::SetInt(pref_keys::kSlowMotion, -1);
    // 0 is a real size, Small, and must not be taken for a missing value.
    Prefs::SetInt(pref_keys::kHudTextSize, 0);
    s = AccessibilitySettings::Load();
    EXPECT_TRUE(s.slowMotion);
    EXPECT_EQ(s.textSize, HudTextSize::Small);
}

TEST(AccessibilitySettings, TextSizesStepRoundAndGrowTheText) {
    EXPECT_EQ(AccessibilitySettings::NextTextSize(HudTextSize::Small), HudTextSize::Normal);
    EXPECT_EQ(AccessibilitySettings::NextTextSize(HudTextSize::Normal), HudTextSize::Large);
    EXPECT_EQ(AccessibilitySettings::NextTextSize(HudTextSize::Large), HudTextSize::Small);
    // Small and Large are checked just by their side of 1, so their exact factors can change
    // without touching this test; Normal must leave the text unscaled.
    EXPECT_LT(AccessibilitySettings::TextScale(HudTextSize::Small), 1.0f);
    EXPECT_FLOAT_EQ(AccessibilitySettings::TextScale(HudTextSize::Normal), 1.0f);
    EXPECT_GT(AccessibilitySettings::TextScale(HudTextSize::Large), 1.0f);
}

}  // namespace
}  // namespace game
