// The shipped "Main Menu" as a player leaves it running: the character panel open with its model turning on
// the stand, the UI laid out, routed and drawn every frame; and a tap through the five characters (each
// selection rewrites the buttons, bars, price and model). Heap allocations per frame beside the time.
#include "alloc_counter.h"
#include "menus/main_menu_controller_stack.h"
#include "menus/player_selection_controller.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

#include <benchmark/benchmark.h>

namespace {

struct MenuScene {
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    game::MainMenuControllerStack* menu = nullptr;
    game::PlayerSelectionController* selection = nullptr;

    MenuScene() {
        platform::Log::SetConsoleEnabled(false);
        engine.SetPrefs(&store);
        if (!engine.Service<platform::SceneManager>().LoadSceneNow("Main Menu")) return;
        menu = engine.FindObjectOfType<game::MainMenuControllerStack>();
        selection = engine.FindObjectOfType<game::PlayerSelectionController>();
        for (int i = 0; i < 3; ++i) engine.Frame(0.02);
        if (menu) menu->AddPanelToStackAndLoad(1);
        for (int i = 0; i < 30; ++i) engine.Frame(0.02);  // fonts and lists sized
    }
};

void BM_MenuCharacterPanelFrame(benchmark::State& state) {
    MenuScene s;
    if (!s.menu) {
        state.SkipWithError("Main Menu cannot be loaded");
        return;
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) s.engine.Frame(0.02);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuCharacterPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuSelectCharacter(benchmark::State& state) {
    MenuScene s;
    if (!s.selection) {
        state.SkipWithError("Main Menu cannot be loaded");
        return;
    }
    int next = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        s.selection->SelectPlayer(next);
        next = (next + 1) % s.selection->totalPlayers;
    }
    state.counters["allocs_per_select"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuSelectCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
