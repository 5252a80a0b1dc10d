// The look settings: the swipe maths under sensitivity and invert, the panel's sensitivity steps, and the
// saved values surviving a restart or, when damaged, falling back to their defaults.
#include "core/look_settings.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

using platform::Prefs;

// A swipe and the turn expected from it, written so that both read in the same numbers. The test
// doubles the swipe and passes 0.5 degrees per pixel, so at sensitivity 1 the two factors cancel
// and only the sign of the pitch can differ.
struct TurnCase {
    float sensitivity;
    bool invert;
    platform::Vector2 swipe;
    platform::Vector2 turn;
};

TEST(LookSettings, SensitivityScalesBothAxesAndInvertFlipsOnlyThePitch) {
    // Take sensitivity 2 with the swipe {30, -10}: the call gets {60, -20} pixels, half a degree
    // each gives {30, -10}, doubling gives {60, -20}, and the uninverted pitch changes sign to
    // give {60, 20}. With invert on, the pitch keeps the swipe's sign.
    const TurnCase cases[] = {
        {1.0f, false, {30, 0}, {30, 0}},    {1.0f, false, {0, 20}, {0, -20}},  // up looks up
        {1.0f, true, {0, 20}, {0, 20}},     {1.0f, true, {-30, -10}, {-30, -10}},
        {2.0f, false, {30, -10}, {60, 20}}, {0.5f, true, {30, -10}, {15, -5}},
        {1.5f, false, {0, 0}, {0, 0}},
    };
    for (const TurnCase& c : cases) {
        LookSettings look;
        look.touchSensitivity = c.sensitivity;
        look.invertY = c.invert;
        // A scene whose swipe turns 0.5 degrees per pixel at sensitivity 1.
        const platform::Vector2 turn = look.TouchTurn(c.swipe * 2.0f, 0.5f);
        EXPECT_FLOAT_EQ(turn.x, c.turn.x) << c.sensitivity << (c.invert ? " inverted" : "");
        EXPECT_FLOAT_EQ(turn.y, c.turn.y) << c.sensitivity << (c.invert ? " inverted" : "");
    }
}

TEST(LookSettings, PanelStepsClimbToThreeThenWrapAndSnapUpFromBetweenSteps) {
    // The answer is the first step above the current value, so 1.1 goes to 1.25 and 0.1 to 0.5.
    // From 3 or anything higher no step is left, and it wraps to 0.5.
    const std::pair<float, float> cases[] = {{1.0f, 1.25f}, {0.5f, 0.75f}, {2.0f, 3.0f}, {3.0f, 0.5f},
                                             {1.1f, 1.25f}, {0.1f, 0.5f},  {5.0f, 0.5f}};
    for (const auto& [from, to] : cases) EXPECT_FLOAT_EQ(LookSettings::NextSensitivity(from), to) << from;
}

struct StoreFixture : ::testing::Test {
    platform::MemoryPrefsStore store;
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        Prefs::Use(&store);
    }
    // Prefs holds a bare pointer to the fixture's store, so it must be cleared before the store is
    // destroyed with the fixture.
    void TearDown() override { Prefs::Use(nullptr); }
};

using LookSettingsStore = StoreFixture;

TEST_F(LookSettingsStore, NothingSavedMeansDefaultsAndEverySettingSurvivesARestart) {
    const LookSettings fresh = LookSettings::Load();
    EXPECT_FLOAT_EQ(fresh.touchSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(fresh.padSensitivity, 1.0f);
    EXPECT_FALSE(fresh.invertY);
    EXPECT_FALSE(fresh.holdToAim);
    EXPECT_TRUE(fresh.rumble) << "a pad rumbles until the player says otherwise";
    EXPECT_TRUE(LookSettings::RumbleOn());

    // Each value differs from its default, so a field that Save or Load skipped would show up as
    // the default below.
    LookSettings chosen{2.0f, 0.75f, true, true, false};
    chosen.Save();
    // Each under a key of its own: nothing else in the store is touched.
    EXPECT_FALSE(Prefs::HasKey(pref_keys::kControls));
    const LookSettings again = LookSettings::Load();
    EXPECT_FLOAT_EQ(again.touchSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(again.padSensitivity, 0.75f);
    EXPECT_TRUE(again.invertY);
    EXPECT_TRUE(again.holdToAim);
    EXPECT_FALSE(again.rumble);
    EXPECT_FALSE(LookSettings::RumbleOn());
}

TEST_F(LookSettingsStore, DamagedValuesFallBackToDefaultsOneByOne) {
    // NaN compares false with every bound, so a range check that only looks for "too low" or "too
    // high" would let it through.
    Prefs::SetFloat(pref_keys::kLookSensitivityTouch, std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat(pref_keys::kLookSensitivityPad, 0.0f);
    Prefs::SetInt(pref_keys::kInvertLook, 7);
    Prefs::SetInt(pref_keys::kHoldToAim, 1);
    Prefs::SetInt(pref_keys::kRumble, 7);
    LookSettings loaded = LookSettings::Load();
    EXPECT_FLOAT_EQ(loaded.touchSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(loaded.padSensitivity, 1.0f);
    EXPECT_FALSE(loaded.invertY);
    EXPECT_TRUE(loaded.holdToAim);  // the sound value next to the damaged ones is kept
    EXPECT_TRUE(loaded.rumble) << "a damaged switch takes its default, which is on";

    // 40 is replaced by the default, not clamped to a limit, while 5 is kept although the panel's
    // own steps end at 3.
    Prefs::SetFloat(pref_keys::kLookSensitivityTouch, 40.0f);
    Prefs::SetFloat(pref_keys::kLookSensitivityPad, 5.0f);
    loaded = LookSettings::Load();
    EXPECT_FLOAT_EQ(loaded.touchSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(loaded.padSensitivity, 5.0f);
}

}  // namespace
}  // namespace game
