// Whole-frame cost of the renderer at 1280x720, with the GPU work finished (glFinish) in each frame:
// - RenderCity: 2,000 lit boxes and 20 posed characters at each quality level (arg), optionally with a
//   256x256 mini-map inset looking down on the city (second arg 1);
// - RenderStreetLab: the shipped "Street Lab" scene at "Medium", the whole engine frame with the renderer on
//   (arg 1) and off (arg 0, as the headless simulation runs it).
// Needs a display (run under `xvfb-run -a -s "-screen 0 1280x720x24"`); to see a software rasteriser on a
// cheap phone's two cores: `LP_NUM_THREADS=2 taskset -c 2,3 xvfb-run ...`. Counters: the CPU time spent
// collecting the frame's draw data (collect_ms) and in our GL calls (submit_ms), and the CPU time of the
// whole process per frame, the rasteriser's threads included (process_cpu_ms): on a shared machine the wall
// time swings with the other load, the work done does not.
#include "hidden_window.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/inset_view_list.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace platform;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BuildCity(Engine& engine) {
    auto cam = std::make_unique<GameObject>("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 14, -12});
    cam->transform().SetLocalEulerAngles({25, 0, 0});
    cam->AddComponent<Camera>();
    engine.AddRoot(std::move(cam));
    auto sun = std::make_unique<GameObject>("Sun");
    sun->transform().SetLocalEulerAngles({50, -40, 0});
    sun->AddComponent<Light>().type = LightType::Directional;
    engine.AddRoot(std::move(sun));
    auto ground = std::make_unique<GameObject>("Ground");
    ground->transform().SetLocalScale({20, 1, 20});
    ground->AddComponent<MeshFilter>().mesh = PrimitiveType::Plane;
    ground->AddComponent<MeshRenderer>().material.color = {0.3f, 0.5f, 0.3f, 1};
    engine.AddRoot(std::move(ground));
    // 50 x 40 boxes in the camera's view.
    for (int i = 0; i < 2000; ++i) {
        const int col = i % 50, row = i / 50;
        auto box = std::make_unique<GameObject>("Box");
        const float h = 0.5f + static_cast<float>((i * 7) % 5) * 0.4f;
        box->transform().SetLocalPosition(
            {(static_cast<float>(col) - 24.5f) * 1.6f, h * 0.5f, static_cast<float>(row) * 1.6f + 2});
        box->transform().SetLocalScale({0.9f, h, 0.9f});
        box->AddComponent<MeshFilter>();
        box->AddComponent<MeshRenderer>().material.color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.4f,
                                                            0.6f, 1};
        engine.AddRoot(std::move(box));
    }
    for (int i = 0; i < 20; ++i) {
        auto c = std::make_unique<GameObject>("Character");
        c->transform().SetLocalPosition({static_cast<float>(i - 10) * 1.2f, 0, 0});
        auto& pose = c->AddComponent<HumanoidPose>();
        pose[HumanoidBone::LeftUpperLeg] = glm::angleAxis(glm::radians(30.0f), Vector3(1, 0, 0));
        pose[HumanoidBone::RightUpperArm] = glm::angleAxis(glm::radians(-60.0f), Vector3(1, 0, 0));
        c->AddComponent<HumanoidRenderer>();
        engine.AddRoot(std::move(c));
    }
}

void RenderCity(benchmark::State& state) {
    auto window = bench::OpenHiddenWindow(state);
    if (!window) return;
    {
        EngineConfig config;
        config.screenWidth = 1280;
        config.screenHeight = 720;
        Engine engine(config);
        engine.Service<QualitySettings>().SetLevel(static_cast<int>(state.range(0)));
        Renderer& renderer = engine.Service<Renderer>();
        if (!renderer.AttachGl() || !renderer.SetOffscreenOutput(1280, 720)) {
            state.SkipWithError("renderer did not start");
            return;
        }
        BuildCity(engine);
        const bool inset = state.range(1) != 0;
        const auto addInset = [&engine] {
            InsetView map;
            map.min = {1004, 424};
            map.max = {1260, 680};
            map.position = {0, 120, 32};
            map.rotation = glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0));
            engine.Service<InsetViewList>().Add(map);
        };
        // Warm-up: buffers reach their size and the still boxes merge, as in a city after its first frames.
        for (int i = 0; i < 20; ++i) {
            if (inset) addInset();
            engine.Frame(1.0 / 60);
        }
        glFinish();
        double collect = 0, submit = 0;
        const double cpuStart = ProcessCpuMs();
        for (auto _ : state) {
            if (inset) addInset();
            engine.Frame(1.0 / 60);
            glFinish();
            collect += renderer.stats().collectMs;
            submit += renderer.stats().submitMs;
        }
        const auto n = static_cast<double>(state.iterations());
        state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
        state.counters["collect_ms"] = collect / n;
        state.counters["submit_ms"] = submit / n;
        state.counters["instances"] = static_cast<double>(renderer.stats().instances);
        state.counters["draw_calls"] = static_cast<double>(renderer.stats().drawCalls);
        state.counters["merged"] = static_cast<double>(renderer.stats().mergedObjects);
        state.counters["hidden_faces"] = static_cast<double>(renderer.stats().hiddenFaces);
        state.counters["chunk_triangles"] = static_cast<double>(renderer.stats().chunkTriangles);
        renderer.DetachGl();
    }
}
BENCHMARK(RenderCity)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->ArgNames({"quality", "inset"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void RenderStreetLab(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    auto window = bench::OpenHiddenWindow(state);
    if (!window) return;
    Log::SetConsoleEnabled(false);
    {
        EngineConfig config;
        config.screenWidth = 1280;
        config.screenHeight = 720;
        Engine engine(config);
        Renderer& renderer = engine.Service<Renderer>();
        if (render && (!renderer.AttachGl() || !renderer.SetOffscreenOutput(1280, 720))) {
            state.SkipWithError("renderer did not start");
            return;
        }
        if (!engine.Service<SceneManager>().LoadSceneNow("Street Lab")) {
            state.SkipWithError("Street Lab did not load");
            return;
        }
        // Past the first frames' navigation build and spawns.
        for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
        if (render) glFinish();
        const double cpuStart = ProcessCpuMs();
        for (auto _ : state) {
            engine.Frame(1.0 / 60);
            if (render) glFinish();
        }
        state.counters["process_cpu_ms"] =
            (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
        state.counters["instances"] = static_cast<double>(renderer.stats().instances);
        state.counters["draw_calls"] = static_cast<double>(renderer.stats().drawCalls);
        state.counters["merged"] = static_cast<double>(renderer.stats().mergedObjects);
        state.counters["hidden_faces"] = static_cast<double>(renderer.stats().hiddenFaces);
        if (render) renderer.DetachGl();
    }
}
BENCHMARK(RenderStreetLab)->Arg(0)->Arg(1)->ArgName("render")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
