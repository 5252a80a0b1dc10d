// Street Lab with traffic: the scene's 16 spawned cars topped up to 40 on the same routes, every one driving
// with its detector, among 60 walking civilians; against the same scene with no traffic at all. The
// difference between the two frame times is what the vehicles, their AI drivers and detectors cost (their
// wheels, bodies and trigger volumes in the physics step included). Arg: 1 with traffic, 0 without.
// The civilians are placed by hand (their spawn points wait for the culling volume, which is left out).
// Reported: per-frame time (the benchmark's own), allocs_per_frame after the first simulated second, cars
// and characters in the scene, and the cars' mean speed (a stuck crowd would show as a low figure).
#include "alloc_counter.h"
#include "characters/civilian_state_manager.h"
#include "characters/object_culler.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_route.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

namespace {

using platform::Vector3;

constexpr int kCars = 40;
constexpr int kCharacters = 60;

// Extra cars on each route, at waypoints between the scene's own spawn points.
void TopUpTraffic(platform::Engine& engine) {
    const char* kinds[] = {"Saloon", "Van", "Sports Car"};
    std::vector<platform::WaypointRoute*> routes = engine.FindObjectsOfType<platform::WaypointRoute>();
    int cars = static_cast<int>(engine.FindObjectsOfType<platform::AIDriver>().size());
    for (int round = 0; cars < kCars && round < 4; ++round) {
        for (platform::WaypointRoute* route : routes) {
            if (cars >= kCars) break;
            // Routes come in two copies per loop, starting at opposite sides; a car a quarter and three
            // quarters of the way round each copy fills the loop evenly.
            const long k = static_cast<long>(route->count()) * (round % 2 ? 3 : 1) / 4 + round / 2 * 2;
            const Vector3 at = route->Point(k), next = route->Point(k + 1);
            const platform::Quaternion facing = platform::LookRotation(glm::normalize(next - at));
            platform::GameObject* car = platform::Instantiate(platform::LoadTemplate(kinds[cars % 3]),
                                                              at + Vector3(0, 0.05f, 0), facing);
            car->GetComponent<platform::AIDriver>()->SetRoute(route, static_cast<int>(k + 1));
            ++cars;
        }
    }
}

void TopUpCharacters(platform::Engine& engine) {
    const auto civilian = platform::LoadTemplate("Civilian");
    platform::Random& random = engine.random();
    int characters = static_cast<int>(engine.FindObjectsOfType<game::CivilianStateManager>().size());
    while (characters < kCharacters) {
        // On the pavements and the crossroads between the blocks.
        const Vector3 at(random.Range(-18.0f, 18.0f), 0, random.Range(-70.0f, 70.0f));
        const bool across = characters % 2 == 0;
        platform::Instantiate(civilian, across ? Vector3(at.z, 0, at.x) : at,
                              platform::Quaternion(1, 0, 0, 0));
        ++characters;
    }
}

void BM_TrafficStreetLab(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine(platform::EngineConfig{.seed = 3});
    if (!engine.Service<platform::SceneManager>().LoadSceneNow("Street Lab")) {
        state.SkipWithError("Street Lab did not load");
        return;
    }
    // Without the culling volume no car is ever hidden, and its trigger tests against every shape in the city
    // (the spawning's cost, measured in spawning_bench) stay out of the figures.
    if (auto* culler = game::ObjectCuller::instance.TryGet()) engine.Destroy(culler->gameObject());
    const bool traffic = state.range(0) == 1;
    if (!traffic) {
        if (platform::GameObject* t = engine.FindGameObject("Street Lab Traffic")) engine.Destroy(*t);
    }
    engine.Frame(0.02);
    TopUpCharacters(engine);
    for (int i = 0; i < 75; ++i) engine.Frame(0.02);  // the scene's spawn points have made their cars
    if (traffic) TopUpTraffic(engine);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);  // the first second of the full crowd
    const uint64_t allocations = bench::AllocationCount();
    for (auto _ : state) engine.Frame(0.02);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
    const auto cars = engine.FindObjectsOfType<platform::VehicleController>();
    float speed = 0;
    int driven = 0;
    for (auto* car : cars) {
        if (!car->gameObject().GetComponent<platform::AIDriver>()) continue;
        speed += std::abs(car->speed());
        ++driven;
    }
    state.counters["cars"] = driven;
    state.counters["characters"] =
        static_cast<double>(engine.FindObjectsOfType<game::CivilianStateManager>().size());
    state.counters["mean_kmh"] = driven ? speed / static_cast<float>(driven) : 0;
}
BENCHMARK(BM_TrafficStreetLab)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
