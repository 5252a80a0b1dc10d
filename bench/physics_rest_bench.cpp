// The physics world as other engines' headless benches measure it: 500 boxes coming to rest on a floor, 50
// capsule movers sliding over it and 1,000 vertical rays, every 60 Hz tick. Each tick is timed in three
// parts (the step, the movers, the rays); the figures are taken from tick 61 on, when the boxes have landed,
// and again over the last 120 ticks, when they lie still. Ticks are timed in the thread's CPU time (the
// machine is shared); run it pinned to a core (taskset) and compare figures taken in one run.
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "thread_cpu_clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = bench::ThreadCpuClock;
using platform::Vector3;

constexpr int kBoxes = 500, kMovers = 50, kRaysX = 100, kRaysZ = 10;
// Ticks 61 to 600 are timed, 540 samples in all; the resting figures use the last 120 of them,
// ticks 481 to 600.
constexpr int kTicks = 600, kFirstTimedTick = 61, kRestingTicks = 120;
constexpr float kTick = 1.0f / 60;

uint64_t Rebuilds(const platform::PhysicsWorld& world) {
    return world.rebuildCount();
}

// The four lists grow together, one entry per timed tick, so equal indexes mean the same tick. An
// entry in whole is the sum of the other three, yet medians taken list by list need not add up.
struct Figures {
    std::vector<double> step, movers, rays, whole;  // microseconds per tick
};

// Sorts its own copy, so the caller's list keeps its tick order. The index is p times the size,
// rounded down: 540 values give 270 for p = 0.5 and 534 for p = 0.99. The min keeps p = 1 inside
// the list; an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The engine takes ownership, so the returned reference, and component pointers got through it,
// must not be used after that engine is gone.
platform::GameObject& Place(platform::Engine& engine, const char* name, const Vector3& at) {
    auto o = std::make_unique<platform::GameObject>(name);
    o->transform().SetLocalPosition(at);
    return engine.AddRoot(std::move(o));
}

void BM_PhysicsRestingBoxesMoversRays(benchmark::State& state) {
    Figures all, resting;
    uint64_t rebuilds = 0;
    int sleeping = 0;
    for (auto _ : state) {
        platform::Log::SetConsoleEnabled(false);
        platform::Engine engine;
        // Two units thick and centred at y = -1, which puts the floor's top at y = 0.
        Place(engine, "Floor", {0, -1, 0}).AddComponent<platform::BoxCollider>().SetSize({400, 2, 400});
        std::vector<platform::Rigidbody*> boxes;
        for (int i = 0; i < kBoxes; ++i) {
            // Boxes 0 to 399 fill a 20 by 20 grid; the last 100 start as a second layer over its
            // first five rows. Box 425 has cell 25, so it starts at x = -7.5, y = 2.2, z = -13.5,
            // with a gap of 0.2 above box 25.
            const int cell = i % 400;
            const Vector3 at(-15 + 1.5f * static_cast<float>(cell % 20),
                             1 + 1.2f * static_cast<float>(i / 400),
                             -15 + 1.5f * static_cast<float>(cell / 20));
            platform::GameObject& box = Place(engine, "Box", at);
            box.AddComponent<platform::BoxCollider>().SetSize({1, 1, 1});
            boxes.push_back(&box.AddComponent<platform::Rigidbody>());
        }
        std::vector<platform::CharacterController*> movers;
        for (int i = 0; i < kMovers; ++i) {
            // The row at z = 40 is clear of the box grid, which ends at z = 14.
            platform::GameObject& o = Place(engine, "Mover", {-49 + 2.0f * static_cast<float>(i), 1.5f, 40});
            auto& mover = o.AddComponent<platform::CharacterController>();
            mover.SetRadius(0.4f);
            mover.SetHeight(1.8f);
            mover.SetCenter({0, 0.9f, 0});
            movers.push_back(&mover);
        }
        std::vector<Vector3> rayStarts;
        for (int z = 0; z < kRaysZ; ++z) {
            for (int x = 0; x < kRaysX; ++x)
                rayStarts.emplace_back(-15 + 0.3f * static_cast<float>(x), 20,
                                       -15 + 3.0f * static_cast<float>(z));
        }
        auto& world = engine.Service<platform::PhysicsWorld>();
        world.SyncTransforms();
        uint64_t rebuildsBefore = 0;
        int hits = 0;
        for (int tick = 1; tick <= kTicks; ++tick) {
            const float t = kTick * static_cast<float>(tick);
            const auto t0 = Clock::now();
            world.Step(kTick);
            const auto t1 = Clock::now();
            // The sideways part turns with t at 3 units a second, 0.05 a tick, which steers a
            // mover round a circle of radius 3 instead of off the floor. The downward part, 0.49 a
            // tick, keeps it pressed to the floor.
            const Vector3 motion = Vector3(std::sin(t), -9.8f, std::cos(t)) * (3 * kTick);
            for (platform::CharacterController* mover : movers) mover->Move(motion);
            const auto t2 = Clock::now();
            for (const Vector3& from : rayStarts) {
                platform::RaycastHit hit;
                // From y = 20 a length of 25 reaches down to y = -5, so a ray that misses the
                // boxes still has the floor to hit.
                hits += world.Raycast(from, {0, -1, 0}, &hit, 25, platform::LayerMask::Everything());
            }
            const auto t3 = Clock::now();
            // Read after step 61 has run, so the difference taken at the end covers steps 62 to
            // 600. That is 539 steps, the same as the kTicks - kFirstTimedTick divisor in the
            // report.
            if (tick == kFirstTimedTick) rebuildsBefore = Rebuilds(world);
            if (tick < kFirstTimedTick) continue;
            for (Figures* f : {&all, &resting}) {
                if (f == &resting && tick <= kTicks - kRestingTicks) continue;
                f->step.push_back(Us(t1 - t0));
                f->movers.push_back(Us(t2 - t1));
                f->rays.push_back(Us(t3 - t2));
                f->whole.push_back(Us(t3 - t0));
            }
        }
        benchmark::DoNotOptimize(hits);
        rebuilds += Rebuilds(world) - rebuildsBefore;
        sleeping = static_cast<int>(std::count_if(
            boxes.begin(), boxes.end(), [](const platform::Rigidbody* b) { return b->IsSleeping(); }));
        // With UseManualTime this is the time the benchmark reports: one median tick, converted
        // from microseconds to seconds, not the whole 600-tick run.
        state.SetIterationTime(Percentile(all.whole, 0.5) / 1e6);
    }
    auto report = [&](const char* name, const std::vector<double>& values) {
        state.counters[std::string(name) + "_med_us"] = Percentile(values, 0.5);
        state.counters[std::string(name) + "_p99_us"] = Percentile(values, 0.99);
    };
    report("tick", all.whole);
    report("step", all.step);
    report("movers", all.movers);
    report("rays", all.rays);
    report("rest_tick", resting.whole);
    report("rest_step", resting.step);
    state.counters["boxes_asleep"] = sleeping;
    state.counters["rebuilds_per_step"] =
        static_cast<double>(rebuilds) / static_cast<double>(state.iterations() * (kTicks - kFirstTimedTick));
}
BENCHMARK(BM_PhysicsRestingBoxesMoversRays)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
