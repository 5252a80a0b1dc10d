// The shipped "Gameplay" city drawn at 1280x720 as a player sees it, the whole engine frame with the GPU's
// work finished (glFinish) in each:
// - RenderGameplay/quality:Q/driving:0: on foot in a street with traffic, from the player's camera;
// - RenderGameplay/quality:Q/driving:1: at the wheel of a car, gas held, from the chase camera.
// Reported per frame: wall time median and p90 (wall_ms_*), the CPU time of the whole process (the
// rasteriser's threads included) and of the main thread; and, from a second run of frames with each pass
// finished before the next starts, where the time goes (pass_*_ms: shadow map, solid meshes, lines and
// particles, stretching the view onto the screen, the mini-map, the HUD), with the triangles sent and the
// shader switches.
// Needs a display; to see a cheap phone's software rasteriser on two cores: `LP_NUM_THREADS=2 taskset -c 6,7
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench/gridlock_bench --benchmark_filter=RenderGameplay`.
#include "hidden_window.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/gl_api.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/sim/scenario_runner.h"
#include "thread_cpu_clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One navigation cache for the process: the first entry bakes the mesh, the others load it.
const std::string& NavCacheDir() {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gridlock-renderbench-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return dir;
}

// One scenario line; false (with the answer's error) when it answers with one.
bool RunLine(ScenarioRunner& runner, const nlohmann::json& line, nlohmann::json& answer, std::string& error) {
    std::vector<nlohmann::json> answers;
    runner.Run(line, answers);
    answer = answers.empty() ? nlohmann::json() : answers.front();
    if (answer.is_object() && answer.contains("error")) {
        error = answer["error"].get<std::string>();
        return false;
    }
    return true;
}

// The moments of the window tests: the player in a street with traffic, then (driving) walked up to the van
// waiting at the kerb, in through the "Get in" button as soon as it shows, and away with the accelerator
// held.
bool PlayTo(Engine& engine, bool driving, std::string& error) {
    ScenarioRunner runner(engine);
    nlohmann::json answer;
    const auto run = [&](const nlohmann::json& line) { return RunLine(runner, line, answer, error); };
    if (!run({{"frames", 45}}) || !run({{"set", "#player:Transform.position"}, {"value", {-17, 0, -38}}}) ||
        !run({{"frames", 75}}))
        return false;
    if (!driving) return true;
    if (!run({{"set", "#player:Transform.position"}, {"value", {-12.5, 0, -36.6}}})) return false;
    for (int frame = 0;; ++frame) {
        if (frame == 120) {
            error = "the \"Get in\" button never showed beside the van";
            return false;
        }
        if (!run({{"frames", 1}}) || !run({{"get", "#canvas/Enter Car:GameObject.activeInHierarchy"}}))
            return false;
        if (answer["value"] == true) break;
    }
    // No release: getting in hides the button under the finger.
    if (!run({{"press", "#canvas/Enter Car"}}) || !run({{"frames", 3}}) ||
        !run({{"press", "#drivingCanvas/Accelerator"}}) || !run({{"frames", 30}}) ||
        !run({{"get", "#controllerSwitch:ControllerSwitch.inCar"}}))
        return false;
    if (answer["value"] != true) {
        error = "the player did not get into the car";
        return false;
    }
    return true;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(static_cast<double>(values.size()) * share))];
}

void RenderGameplay(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const bool driving = state.range(1) != 0;
    auto window = bench::OpenHiddenWindow(state);
    if (!window) return;
    std::string error;
    Log::SetConsoleEnabled(false);
    MemoryPrefsStore prefs;
    {
        EngineConfig config;
        config.screenWidth = 1280;
        config.screenHeight = 720;
        config.seed = 1;  // the window tests' seed: the same van waits at the kerb
        Engine engine(config);
        engine.SetPrefs(&prefs);
        engine.Service<QualitySettings>().SetLevel(quality);
        engine.Service<NavMeshWorld>().SetCacheDirectory(NavCacheDir());
        Renderer& renderer = engine.Service<Renderer>();
        if (!renderer.AttachGl() || !renderer.SetOffscreenOutput(1280, 720)) {
            state.SkipWithError("renderer did not start");
            return;
        }
        if (!engine.Service<SceneManager>().LoadSceneNow("Gameplay")) {
            state.SkipWithError("Gameplay did not load");
            return;
        }
        if (!PlayTo(engine, driving, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        glFinish();

        // Where the time goes: a few frames with every pass finished before the next.
        renderer.SetPassTiming(true);
        RenderStats::Passes passes;
        constexpr int kTimedFrames = 30;
        for (int i = 0; i < kTimedFrames; ++i) {
            engine.Frame(1.0 / 60);
            const RenderStats::Passes& p = renderer.stats().passes;
            passes.shadow += p.shadow / kTimedFrames;
            passes.scene += p.scene / kTimedFrames;
            passes.sprites += p.sprites / kTimedFrames;
            passes.upscale += p.upscale / kTimedFrames;
            passes.insets += p.insets / kTimedFrames;
            passes.overlay += p.overlay / kTimedFrames;
        }
        renderer.SetPassTiming(false);

        std::vector<double> wall, mainCpu;
        double collect = 0;
        const double cpuStart = ProcessCpuMs();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const auto cpu = bench::ThreadCpuClock::now();
            engine.Frame(1.0 / 60);
            glFinish();
            mainCpu.push_back(
                std::chrono::duration<double, std::milli>(bench::ThreadCpuClock::now() - cpu).count());
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            collect += renderer.stats().collectMs;
        }
        const auto n = static_cast<double>(state.iterations());
        const RenderStats& stats = renderer.stats();
        state.counters["wall_ms_median"] = Percentile(wall, 0.5);
        state.counters["wall_ms_p90"] = Percentile(wall, 0.9);
        state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
        state.counters["main_cpu_ms"] = Percentile(mainCpu, 0.5);
        state.counters["collect_ms"] = collect / n;
        state.counters["pass_shadow_ms"] = passes.shadow;
        state.counters["pass_scene_ms"] = passes.scene;
        state.counters["pass_sprites_ms"] = passes.sprites;
        state.counters["pass_upscale_ms"] = passes.upscale;
        state.counters["pass_insets_ms"] = passes.insets;
        state.counters["pass_overlay_ms"] = passes.overlay;
        state.counters["chunk_triangles"] = static_cast<double>(stats.chunkTriangles);
        state.counters["instance_triangles"] = static_cast<double>(stats.instanceTriangles);
        state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
        state.counters["program_switches"] = static_cast<double>(stats.programSwitches);
        state.counters["overlay_quads"] = static_cast<double>(stats.overlayQuads);
        state.counters["chunks"] = static_cast<double>(stats.chunks);
        state.counters["occluded"] = static_cast<double>(stats.occluded);
        renderer.DetachGl();
        engine.Shutdown();
    }
}
BENCHMARK(RenderGameplay)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"quality", "driving"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
