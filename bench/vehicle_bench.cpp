// Cars on the physics world: 30 ray-cast cars driving circles on a flat ground among a few blocks.
#include "alloc_counter.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using platform::Vector3;

uint64_t Rebuilds(const platform::PhysicsWorld& world) {
    return world.rebuildCount();
}

void Box(platform::Engine& engine, const Vector3& p, const Vector3& size) {
    auto o = std::make_unique<platform::GameObject>("Block");
    o->transform().SetLocalPosition(p);
    o->AddComponent<platform::BoxCollider>().SetSize(size);
    engine.AddRoot(std::move(o));
}

// The reference stays good after the move: AddRoot takes over the pointer, while the object it
// points to stays where it is.
platform::VehicleController& Car(platform::Engine& engine, const Vector3& p) {
    auto o = std::make_unique<platform::GameObject>("Car");
    o->transform().SetLocalPosition(p);
    auto& body = o->AddComponent<platform::Rigidbody>();
    body.mass = 1200;
    body.angularDrag = 0.5f;
    auto& box = o->AddComponent<platform::BoxCollider>();
    box.SetSize({1.8f, 1.05f, 4.2f});
    // Half the height is 0.525, so the box spans 0.295 to 1.345 above the car's origin and leaves
    // a gap below it.
    box.SetCenter({0, 0.82f, 0});
    auto& car = o->AddComponent<platform::VehicleController>();
    car.externalController = true;
    engine.AddRoot(std::move(o));
    return car;
}

// One frame (behaviours, the cars' wheels and the physics step) with every car on throttle and some lock.
void BM_VehicleThirtyCarsFrame(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    // Centred at -0.5 and 1 thick, the ground has its top at y = 0, the height the cars are placed
    // at.
    Box(engine, {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < 8; ++i) Box(engine, {-140.0f + 40 * i, 2, 150}, {20, 4, 10});
    std::vector<platform::VehicleController*> cars;
    for (int i = 0; i < 30; ++i) {
        // Six cars to a row, 40 apart: car 7 is column 1, row 1, and starts at (-80, 0, -60).
        cars.push_back(&Car(engine, {-120.0f + 40 * (i % 6), 0, -100.0f + 40 * (i / 6)}));
        // Set once, before the warm-up: throttle rises from 0.5 to 0.79 over the cars, and the
        // lock changes sign from one car to the next.
        cars.back()->SetInputs(0.5f + 0.01f * i, 0, i % 2 ? 0.6f : -0.6f, false);
    }
    for (int i = 0; i < 150; ++i) engine.Frame(0.02);  // settled and up to speed
    auto& world = engine.Service<platform::PhysicsWorld>();
    const uint64_t allocations = bench::AllocationCount();
    // Both are running totals, so the values after the warm-up are kept and subtracted at the end.
    const uint64_t rebuilds = Rebuilds(world), steps = world.stepCount();
    for (auto _ : state) engine.Frame(0.02);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
    // Divided by physics steps, not iterations, so the figure holds however many steps a frame
    // takes.
    state.counters["rebuilds_per_step"] =
        static_cast<double>(Rebuilds(world) - rebuilds) / static_cast<double>(world.stepCount() - steps);
    float speed = 0;
    // No absolute value is taken, so a negative speed would lower the mean.
    for (auto* car : cars) speed += car->speed();
    state.counters["mean_kmh"] = speed / static_cast<float>(cars.size());
}
BENCHMARK(BM_VehicleThirtyCarsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
