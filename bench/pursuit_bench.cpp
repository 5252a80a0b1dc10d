// The shipped follow-target level in "Mission Lab" with the chase running: the player in the tailing car, the
// target and its van driving their loop, the suspicion meter shown. Reported: the CPU time of the mission's
// own per-frame work (the follow-target manager's step and the chase trigger's), taken on this thread around
// those calls alone while the whole scene runs; heap allocations in that work per frame; and the whole
// frame's allocations beside it. The too-far limit is lifted so the chase never ends while it is measured.
#include "alloc_counter.h"
#include "core/event_manager.h"
#include "missions/follow_target_level_manager.h"
#include "missions/start_chase.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "thread_cpu_clock.h"
#include "vehicles/controller_switch.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kFollowLevel = 8;  // its place in Mission Lab's level list

void BM_FollowTargetChaseMissionLogic(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::MemoryPrefsStore store;
    store.SetInt("Level", kFollowLevel);
    platform::Engine engine;
    engine.SetPrefs(&store);
    if (!engine.Service<platform::SceneManager>().LoadSceneNow("Mission Lab")) {
        state.SkipWithError("Mission Lab did not load");
        return;
    }
    for (int i = 0; i < 5; ++i) engine.Frame(0.02);
    auto* mission = engine.FindObjectOfType<game::FollowTargetLevelManager>();
    auto* trigger = engine.FindObjectOfType<game::StartChase>();
    game::ControllerSwitch* cars = game::ControllerSwitch::instance.TryGet();
    game::EventManager* bus = game::EventManager::instance.TryGet();
    if (!mission || !trigger || !cars || !bus || !cars->currentCar) {
        state.SkipWithError("the follow-target level is not where it was expected");
        return;
    }
    bus->OnEnterCar.Raise();  // the player stands at the car's door at the start
    bus->OnStartChase.Raise();
    mission->maxDistanceTimeLimit = 1e9f;
    for (int i = 0; i < 250; ++i) engine.Frame(0.02);  // the opening is over, the target well under way
    if (!mission->levelStart || mission->ended()) {
        state.SkipWithError("the chase is not running");
        return;
    }
    // The engine leaves the two steps to this loop, which times them.
    mission->SetEnabled(false);
    trigger->SetEnabled(false);
    platform::Behaviour& missionStep = *mission;
    platform::Behaviour& triggerStep = *trigger;
    uint64_t logicAllocs = 0, frameAllocs = 0;
    for (auto _ : state) {
        const uint64_t a0 = bench::AllocationCount();
        engine.Frame(0.02);
        const uint64_t a1 = bench::AllocationCount();
        const auto t0 = bench::ThreadCpuClock::now();
        missionStep.Update();
        triggerStep.Update();
        const auto t1 = bench::ThreadCpuClock::now();
        logicAllocs += bench::AllocationCount() - a1;
        frameAllocs += a1 - a0;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["logic_allocs_per_frame"] = static_cast<double>(logicAllocs) / frames;
    state.counters["frame_allocs_per_frame"] = static_cast<double>(frameAllocs) / frames;
    state.counters["meter"] = mission->suspicionBar ? mission->suspicionBar.get()->value() : -1;
    state.counters["chase_running"] = mission->levelStart && !mission->ended() ? 1 : 0;
}
BENCHMARK(BM_FollowTargetChaseMissionLogic)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
