/*
 * Checks DataController's static accessors against a memory store installed behind Prefs. A table
 * drives each getter and setter pair through the same steps: absent, written, read back under the
 * literal key, deleted. Separate tests cover near-miss keys and the adding behaviour of SetCash.
 * Prefs is shared by the whole process, so a scope object installs a fresh store for each case and
 * removes it afterwards.
 */
#include "menus/data_controller.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using platform::Prefs;

// The destructor body runs before the member store is destroyed, so Prefs is not left pointing at
// a dead store. Scopes must not overlap, because the end of one uninstalls whatever store is in
// use.
struct StoreScope {
    platform::MemoryPrefsStore store;
    StoreScope() { Prefs::Use(&store); }
    ~StoreScope() { Prefs::Use(nullptr); }
};

// Each accessor pair: its exact key, what the getter answers when absent, what the setter writes.
struct Accessor {
    const char* key;
    // Int getters are widened to float so that one table holds both kinds; the small numbers used
    // here convert exactly.
    std::function<float()> get;
    std::function<void()> set;
    float written;
    // Picks the typed read that checks the stored value, since volumes are kept as floats and the
    // rest as ints.
    bool isFloat = false;
};

TEST(DataController, EveryAccessorUsesItsExactKeyAndAbsentValue) {
    const std::vector<Accessor> table = {
        {"CurrentMode", [] { return DataController::GetCurrentMode(); },
         [] { DataController::SetCurrentMode(2); }, 2},
        {"CurrentModeUnlocked3", [] { return DataController::GetIfModeUnlocked(3); },
         [] { DataController::SetModeUnlock(3); }, 1},
        {"GetModeClickedFirstTime", [] { return DataController::GetModeClickedFirstTime(); },
         [] { DataController::SetModeClickedFirstTime(); }, 1},
        {"Mode1Level4", [] { return DataController::Get_CheckLevelUnlocked(1, 4); },
         [] { DataController::Set_LevelUnlock(1, 4); }, 1},
        {"CurrentLevel", [] { return DataController::GetCurrentLevel(); },
         [] { DataController::SetCurrentLevel(6); }, 6},
        {"Mode2LastUnlockedLevel", [] { return DataController::GetLastUnlockedLevel(2); },
         [] { DataController::SetLastUnlockedLevel(2, 9); }, 9},
        {"SoundVolume", [] { return DataController::GetSoundVolume(); },
         [] { DataController::SetSoundVolume(0.25f); }, 0.25f, true},
        {"MusicVolume", [] { return DataController::GetMusicVolume(); },
         [] { DataController::SetMusicVolume(0.75f); }, 0.75f, true},
        {"CurrentPlayer", [] { return DataController::GetCurrentPlayer(); },
         [] { DataController::SetCurrentPlayer(4); }, 4},
        {"Player_2_Unlock", [] { return DataController::Get_CheckPlayerUnlocked(2); },
         [] { DataController::Set_PlayerUnlock(2); }, 1},
        {"Controls ", [] { return DataController::GetControlType(); },
         [] { DataController::SetControlType(2); }, 2},
        {"Graphics ", [] { return DataController::GetGraphics(); }, [] { DataController::SetGraphics(1); },
         1},
        {"OpenModesPanel", [] { return DataController::GetOpenModesPanel(); },
         [] { DataController::SetOpenModesPanel(5); }, 5},
    };
    for (const Accessor& a : table) {
        // A new store per row keeps one accessor's write from hiding another's wrong key.
        StoreScope scope;
        SCOPED_TRACE(a.key);
        EXPECT_EQ(a.get(), 0.0f);
        a.set();
        EXPECT_EQ(a.get(), a.written);
        // Reading back through the getter alone would pass if both sides shared the same wrong
        // key, so the store is asked for the literal one.
        EXPECT_TRUE(scope.store.HasKey(a.key));
        if (a.isFloat) {
            EXPECT_EQ(scope.store.GetFloat(a.key), a.written);
        } else {
            EXPECT_EQ(scope.store.GetInt(a.key), static_cast<int>(a.written));
        }
        // With the key gone the getter must answer 0 again, which a remembered copy of the value
        // would not do.
        scope.store.DeleteKey(a.key);
        EXPECT_EQ(a.get(), 0.0f);
    }
}

TEST(DataController, KeysWithATrailingBlankAreNotTheSameKey) {
    StoreScope scope;
    scope.store.SetInt("Controls", 2);
    scope.store.SetInt("Graphics", 2);
    EXPECT_EQ(DataController::GetControlType(), 0);
    EXPECT_EQ(DataController::GetGraphics(), 0);
    scope.store.SetInt("Mode1Level04", 1);  // no leading zeros in composed keys
    EXPECT_EQ(DataController::Get_CheckLevelUnlocked(1, 4), 0);
}

TEST(DataController, SetCashAddsToTheBalanceWithinThirtyTwoBits) {
    struct Case {
        int start;
        int add;
        int expected;
    };
    // Two rows pass the limits: 2147483600 + 100 would be 2147483700 and stops at 2147483647, and
    // the negative row stops at -2147483648 in the same way.
    const Case cases[] = {
        {30, 0, 30},
        {30, -50, -20},
        {0, 10, 10},
        {2147483600, 100, 2147483647},
        {-2147483600, -100, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        StoreScope scope;
        // The start is written straight to the store because SetCash adds to the balance instead
        // of replacing it.
        scope.store.SetInt("Cash", c.start);
        DataController::SetCash(c.add);
        EXPECT_EQ(DataController::GetCash(), c.expected) << c.start << " + " << c.add;
    }
    StoreScope fresh;
    EXPECT_EQ(DataController::GetCash(), 0);
}

}  // namespace
}  // namespace game
