/*
 * Raises cash events in a real engine and checks the balance that ends up under the "Cash" key. A
 * raised event reaches CashManager, which writes the new balance to the store and then raises
 * OnUpdateCashUI, where the watcher reads it back. CashManager subscribes only on its first frame,
 * so a frame has to run before an event has any effect.
 */
#include "menus/cash_manager.h"
#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/scene/engine.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Listens to OnUpdateCashUI and records the balance it finds in the store at that moment.
struct CashWatcher : platform::Trackable {
    std::vector<int> seen;
    void OnUpdate() { seen.push_back(platform::Prefs::GetInt("Cash", 0)); }
};

// The store is declared before the engine that points at it: members are destroyed in reverse
// order, so it outlives the engine.
struct CashWorld {
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    EventManager* bus;
    CashManager* cash;
    CashWatcher watcher;
    CashWorld() {
        platform::Log::SetConsoleEnabled(false);
        engine.SetPrefs(&store);
        bus = &engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        cash = &engine.CreateGameObject("CashManager").AddComponent<CashManager>();
        bus->OnUpdateCashUI.Add(&watcher, &CashWatcher::OnUpdate);
        engine.Frame(0.02);  // CashManager subscribes on its first frame
    }
};

TEST(CashManager, WritesTheBalanceBeforeTellingTheHud) {
    CashWorld w;
    EXPECT_EQ(CashManager::instance.Get(), w.cash);
    w.bus->OnAddCash.Raise(10);
    w.bus->OnAddCash.Raise(10);
    EXPECT_EQ(w.store.GetInt("Cash"), 20);
    // A notice sent before the write would have recorded 0 and 10 here.
    EXPECT_EQ(w.watcher.seen, (std::vector<int>{10, 20}));
    w.bus->OnDeductCash.Raise(50);
    EXPECT_EQ(w.store.GetInt("Cash"), -30);  // no floor at zero
    EXPECT_EQ(w.watcher.seen.back(), -30);
}

TEST(CashManager, ListensOnlyFromItsFirstFrameAndOnlyOnce) {
    platform::Log::SetConsoleEnabled(false);
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    engine.SetPrefs(&store);
    EventManager& bus = engine.CreateGameObject("EventManager").AddComponent<EventManager>();
    engine.CreateGameObject("CashManager").AddComponent<CashManager>();
    // No frame has run yet, so nobody hears this and the key stays absent.
    bus.OnAddCash.Raise(10);
    EXPECT_FALSE(store.HasKey("Cash"));
    // Subscribing again on later frames would leave three listeners instead of one.
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    EXPECT_EQ(bus.OnAddCash.listenerCount(), 1u);
    EXPECT_EQ(bus.OnDeductCash.listenerCount(), 1u);
}

TEST(CashManager, StopsAtTheThirtyTwoBitLimitsInsteadOfWrapping) {
    CashWorld w;
    // 2147483640 + 10 is 3 above the highest int, so the sum stops at 2147483647.
    w.store.SetInt("Cash", 2147483640);
    w.cash->AddCash(10);
    EXPECT_EQ(w.store.GetInt("Cash"), 2147483647);
    w.store.SetInt("Cash", -2147483640);
    w.cash->DeductCash(10);
    EXPECT_EQ(w.store.GetInt("Cash"), -2147483647 - 1);
    w.store.SetInt("Cash", 0);
    w.cash->DeductCash(-2147483647 - 1);  // minus the lowest int is above the highest
    EXPECT_EQ(w.store.GetInt("Cash"), 2147483647);
}

TEST(CashManager, TheBalanceSurvivesARestartOfTheFileStore) {
    testing_support::TempDir dir;
    const std::string file = dir.File("prefs.db");
    {
        auto store = platform::SqlitePrefsStore::Open(file);
        platform::Engine engine;
        engine.SetPrefs(store.get());
        EventManager& bus = engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        engine.CreateGameObject("CashManager").AddComponent<CashManager>();
        engine.Frame(0.02);
        bus.OnAddCash.Raise(10);
        bus.OnAddCash.Raise(10);
        // The store saves at the end of a frame, so one more runs after the raises.
        engine.Frame(0.02);
    }
    // The first store is closed by now, so the 20 can only come from the file.
    auto reopened = platform::SqlitePrefsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Cash"), 20);
}

}  // namespace
}  // namespace game
