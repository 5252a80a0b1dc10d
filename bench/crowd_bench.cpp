// The content's Civilian wandering a flat navigation mesh in crowds of 25 to 400, at one civilian per 36 m^2
// (a square of 6 m x sqrt(N) a side), so only the head count changes between sizes. A whole engine frame is
// timed (their minds, agents, animation, the physics step with eleven bone bodies each); the curve of
// us_per_civilian over Arg should be flat. Frames are timed in the thread's CPU time (the machine is shared);
// run it pinned to one core (taskset) and compare sizes of one run.
#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "thread_cpu_clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = bench::ThreadCpuClock;
using platform::Vector3;

constexpr int kWarmFrames = 100, kTimedFrames = 200;

uint64_t Rebuilds(const platform::PhysicsWorld& world) {
    return world.rebuildCount();
}

void BM_CrowdWalkingCivilians(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = std::max(30.0f, 6 * std::sqrt(static_cast<float>(count)));
    std::vector<double> frames;
    uint64_t rebuilds = 0, steps = 0;
    double walked = 0;  // metres, all civilians over the timed frames
    for (auto _ : state) {
        platform::Log::SetConsoleEnabled(false);
        platform::Engine engine(platform::EngineConfig{.seed = 11});
        auto board = std::make_unique<platform::GameObject>("EventManager");
        board->AddComponent<game::EventManager>();
        engine.AddRoot(std::move(board));
        auto ground = std::make_unique<platform::GameObject>("Ground");
        ground->transform().SetLocalPosition({0, -0.5f, 0});
        ground->SetLayer(platform::Layers::NameToLayer("Ground"));
        auto& box = ground->AddComponent<platform::BoxCollider>();
        box.SetSize({side + 10, 1, side + 10});
        box.navigationMarked = true;
        engine.AddRoot(std::move(ground));
        engine.Service<platform::NavMeshWorld>().Rebuild();
        const auto civilian = platform::LoadTemplate("Civilian");
        platform::Random& random = engine.random();
        std::vector<platform::GameObject*> crowd;
        for (int i = 0; i < count; ++i) {
            const Vector3 at(random.Range(-side / 2, side / 2), 0, random.Range(-side / 2, side / 2));
            crowd.push_back(platform::Instantiate(civilian, at, platform::Quaternion(1, 0, 0, 0)));
        }
        for (int i = 0; i < kWarmFrames; ++i) engine.Frame(0.02);
        auto& world = engine.Service<platform::PhysicsWorld>();
        const uint64_t rebuildsBefore = Rebuilds(world), stepsBefore = world.stepCount();
        frames.clear();
        walked = 0;
        std::vector<Vector3> last;
        for (platform::GameObject* c : crowd) last.push_back(c->transform().position());
        for (int i = 0; i < kTimedFrames; ++i) {
            const auto t0 = Clock::now();
            engine.Frame(0.02);
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            for (size_t k = 0; k < crowd.size(); ++k) {
                const Vector3 now = crowd[k]->transform().position();
                walked += glm::length(now - last[k]);
                last[k] = now;
            }
        }
        rebuilds += Rebuilds(world) - rebuildsBefore;
        steps += world.stepCount() - stepsBefore;
        std::sort(frames.begin(), frames.end());
        state.SetIterationTime(frames[frames.size() / 2] / 1e6);
    }
    const double median = frames[frames.size() / 2];
    state.counters["frame_med_us"] = median;
    state.counters["frame_p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["us_per_civilian"] = median / count;
    state.counters["metres_walked_each"] = walked / count;
    state.counters["rebuilds_per_step"] =
        static_cast<double>(rebuilds) / static_cast<double>(std::max<uint64_t>(steps, 1));
}
BENCHMARK(BM_CrowdWalkingCivilians)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

}  // namespace
