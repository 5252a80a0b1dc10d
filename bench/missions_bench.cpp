// Mission Lab's kill-enemies level in steady play with its largest wave (three enemies) alive, running at the
// player and shooting; the player is made unkillable so the run never ends.
//
// BM_MissionKillEnemiesFrame: whole frames of that play. The mission kinds have no per-frame step, so their
// share of a frame is only the events they answer; the frame figures are the context for it (the enemies,
// physics, navigation and the HUD are all in them). Reported: time per frame, allocs_per_frame, enemies.
//
// BM_MissionKillEnemiesKill: one kill as the level hears it (OnTargetDied on the scene's bus, answered by the
// level's counter and wave test), the count put back each time so the waves never advance. This is the
// mission logic's cost for a frame in which an enemy dies; frames without a death cost it nothing.
// Reported: time per kill, allocs_per_kill.
#include "alloc_counter.h"
#include "core/event_manager.h"
#include "core/pref_keys.h"
#include "missions/kill_enemies_level_manager.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "player/player_health.h"
#include "thread_cpu_clock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kKillEnemiesLevel = 4;  // its place in Mission Lab's level list

struct KillEnemiesPlay {
    platform::MemoryPrefsStore store;
    platform::Engine engine{platform::EngineConfig{.seed = 5}};
    game::KillEnemiesLevelManager* level = nullptr;
    game::EventManager* bus = nullptr;

    // False when the scene or the level is not there.
    bool Start() {
        platform::Log::SetConsoleEnabled(false);
        store.SetInt(game::pref_keys::kLevel, kKillEnemiesLevel);
        engine.SetPrefs(&store);
        if (!engine.Service<platform::SceneManager>().LoadSceneNow("Mission Lab")) return false;
        for (int i = 0; i < 3; ++i) engine.Frame(0.02);
        level = dynamic_cast<game::KillEnemiesLevelManager*>(game::LevelManager::instance.TryGet());
        bus = game::EventManager::instance.TryGet();
        game::PlayerHealth* player = game::PlayerHealth::instance.TryGet();
        if (!level || !bus || !player || level->enemyWaves.size() < 2) return false;
        player->health = 1e9f;
        // Marker 0 reached, wave 0 cleared: wave 1, the largest, comes out and closes in.
        if (platform::GameObject* marker = level->destinations.front().get()) marker->SetActive(false);
        bus->OnPlayerReachedDestination.Raise();
        for (int i = 0; i < level->enemiesToKillForNextWave.front(); ++i) bus->OnTargetDied.Raise();
        for (int i = 0; i < 250; ++i) engine.Frame(0.02);
        return level->currentWave == 1 && !level->ended();
    }
    int EnemiesAlive() const {
        platform::GameObject* wave = level->enemyWaves[1].get();
        return wave && wave->activeInHierarchy() ? static_cast<int>(wave->children().size()) : 0;
    }
};

void BM_MissionKillEnemiesFrame(benchmark::State& state) {
    KillEnemiesPlay play;
    if (!play.Start()) {
        state.SkipWithError("Mission Lab's kill-enemies level did not reach its last wave");
        return;
    }
    const uint64_t allocations = bench::AllocationCount();
    const auto cpu = bench::ThreadCpuClock::now();
    for (auto _ : state) play.engine.Frame(0.02);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) / frames;
    state.counters["cpu_ms_per_frame"] =
        std::chrono::duration<double, std::milli>(bench::ThreadCpuClock::now() - cpu).count() / frames;
    state.counters["enemies"] = play.EnemiesAlive();
    state.counters["won"] = play.level->ended() ? 1 : 0;
}
BENCHMARK(BM_MissionKillEnemiesFrame)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_MissionKillEnemiesKill(benchmark::State& state) {
    KillEnemiesPlay play;
    if (!play.Start()) {
        state.SkipWithError("Mission Lab's kill-enemies level did not reach its last wave");
        return;
    }
    const int counted = play.level->enemiesKilled;
    const uint64_t allocations = bench::AllocationCount();
    const auto cpu = bench::ThreadCpuClock::now();
    for (auto _ : state) {
        play.level->enemiesKilled = counted;
        play.bus->OnTargetDied.Raise();
    }
    const double kills = static_cast<double>(state.iterations());
    state.counters["allocs_per_kill"] = static_cast<double>(bench::AllocationCount() - allocations) / kills;
    state.counters["cpu_us_per_kill"] =
        std::chrono::duration<double, std::micro>(bench::ThreadCpuClock::now() - cpu).count() / kills;
    // 1 when the last raise was counted: the level was listening all along.
    state.counters["counted"] = play.level->enemiesKilled - counted;
    state.counters["won"] = play.level->ended() ? 1 : 0;
}
BENCHMARK(BM_MissionKillEnemiesKill)->Unit(benchmark::kMicrosecond);

}  // namespace
