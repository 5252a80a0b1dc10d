// The shipped "Gameplay" city, headless:
// - GameplaySceneLoad: loading the scene as the game does, navigation mesh included. Arg 1: with the mesh in
//   the cache a first start wrote (every later start); Arg 0: baking it (the very first start).
// - GameplayFrame: one simulated frame of the first level after the city has filled in round the player
//   (traffic driving, civilians and officers spawned by the culling volume), the player standing at the
//   start. Each frame's thread CPU time is taken: median and p99 are reported, with heap allocations per
//   frame, the cars and characters alive and the live physics bodies.
// Pin it to one core for figures worth comparing: taskset -c 3 build/bench/bench/gridlock_bench
// --benchmark_filter=Gameplay
#include "alloc_counter.h"
#include "characters/health_manager.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/vehicle_controller.h"
#include "thread_cpu_clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string FreshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridlock-gameplaybench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool Load(platform::Engine& engine, const std::string& cacheDir) {
    engine.Service<platform::NavMeshWorld>().SetCacheDirectory(cacheDir);
    return engine.Service<platform::SceneManager>().LoadSceneNow("Gameplay");
}

void GameplaySceneLoad(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    const bool cached = state.range(0) != 0;
    const std::string dir = FreshDir();
    if (cached) {
        platform::Engine first{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
        if (!Load(first, dir)) state.SkipWithError("Gameplay did not load");
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            std::filesystem::create_directories(dir, ec);
        }
        auto engine = std::make_unique<platform::Engine>(platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1});
        state.ResumeTiming();
        if (!Load(*engine, dir)) state.SkipWithError("Gameplay did not load");
        state.PauseTiming();
        const auto source = engine->Service<platform::NavMeshWorld>().lastBuild().source;
        if (cached != (source == platform::NavMeshWorld::Source::Cache))
            state.SkipWithError("the navigation mesh did not come from where it should");
        engine.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(GameplaySceneLoad)->Arg(1)->Arg(0)->ArgName("cached")->Unit(benchmark::kMillisecond)->Iterations(5);

void GameplayFrame(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    const std::string dir = FreshDir();
    {
        platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
        if (!Load(engine, dir)) {
            state.SkipWithError("Gameplay did not load");
            return;
        }
        // Five seconds: the first cars are out on their routes, the people round the player spawned.
        for (int i = 0; i < 300; ++i) engine.Frame(1.0 / 60);
        std::vector<double> frames;
        frames.reserve(1 << 16);
        const uint64_t allocsBefore = bench::AllocationCount();
        for (auto _ : state) {
            const auto start = bench::ThreadCpuClock::now();
            engine.Frame(1.0 / 60);
            frames.push_back(
                std::chrono::duration<double, std::micro>(bench::ThreadCpuClock::now() - start).count());
        }
        const double count = static_cast<double>(frames.size());
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::AllocationCount() - allocsBefore) / std::max(1.0, count);
        std::sort(frames.begin(), frames.end());
        if (!frames.empty()) {
            state.counters["cpu_us_median"] = frames[frames.size() / 2];
            state.counters["cpu_us_p99"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        }
        state.counters["cars"] =
            static_cast<double>(engine.FindObjectsOfType<platform::VehicleController>().size());
        state.counters["characters"] = static_cast<double>(engine.FindObjectsOfType<game::HealthManager>().size());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(GameplayFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
