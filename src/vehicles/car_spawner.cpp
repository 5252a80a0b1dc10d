/*
 * Puts a randomly chosen car at this point, gives it a route and hides or shows it as the culler
 * leaves or enters the trigger. Start schedules the first SpawnCar; each spawned car carries a
 * disabled AbandonedCar watch that points back here. When that watch raises OnCarDestroyed,
 * ScheduleReplacement queues the next SpawnCar after a random delay.
 */
#include "vehicles/car_spawner.h"

#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/waypoint_route.h"
#include "vehicles/abandoned_car.h"
#include "vehicles/hit_check.h"

namespace game {

void CarSpawner::Start() {
    OnCarDestroyed.Add(this, &CarSpawner::ScheduleReplacement);
    // The first child has to go, because ScheduleReplacement does nothing while the point has
    // children.
    if (platform::GameObject* placeholder = gameObject().GetChild(0)) engine().Destroy(*placeholder);
    Schedule("SpawnCar", kFirstSpawnDelay);
}

void CarSpawner::SpawnCar() {
    if (cars.empty()) {
        if (!reportedEmpty_) {
            reportedEmpty_ = true;
            platform::Log::Error("CarSpawner '{}': no car templates to spawn", gameObject().Path());
        }
        return;
    }
    // The index must stay below the list's size: three templates give 0, 1 or 2.
    const int k = engine().random().Range(0, static_cast<int>(cars.size()));
    const platform::Transform& t = transform();
    platform::GameObject* copy =
        platform::Instantiate(cars[static_cast<size_t>(k)], t.position(), t.rotation(), &gameObject());
    // An empty entry in the list leaves the point empty (Instantiate has logged it).
    car = platform::Ref<platform::GameObject>(copy);
    if (!copy) return;
    carCollision = platform::Ref<HitCheck>(copy->GetComponentInChildren<HitCheck>());
    if (auto* driver = copy->GetComponent<platform::AIDriver>())
        driver->SetRoute(waypointsContainer.get(), 0);
    // The watch starts disabled, so distance to the player does not remove a car that is still in
    // traffic.
    auto& watch = copy->AddComponent<AbandonedCar>();
    watch.spawner = platform::Ref<CarSpawner>(this);
    watch.SetEnabled(false);
}

void CarSpawner::DisableCar() {
    HitCheck* hit = carCollision.get();
    platform::GameObject* c = car.get();
    // Both flags must be set, the point's own and the one on the car's HitCheck, so a car that has
    // driven away from its point is not hidden on the point's word alone. A car without a HitCheck
    // is not hidden here.
    if (inCullingDistance && hit && hit->inCullingDistance && c) c->SetActive(false);
}

// Showing needs no flag, unlike hiding: the culler reaching the point is enough.
void CarSpawner::EnableCar() {
    if (platform::GameObject* c = car.get()) c->SetActive(true);
}

void CarSpawner::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag(kCullerTag)) return;
    inCullingDistance = false;
    EnableCar();
}

void CarSpawner::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag(kCullerTag)) return;
    // Despite its name, the flag is true once the culler has left the trigger and false after it
    // enters.
    inCullingDistance = true;
    DisableCar();
}

void CarSpawner::ScheduleReplacement() {
    if (gameObject().transform().childCount() > 0) return;
    Schedule("SpawnCar", engine().random().Range(kRespawnDelayMin, kRespawnDelayEnd));
}

void CarSpawner::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("cars", cars);
    f("waypointsContainer", waypointsContainer);
    f("car", car);
    f("carCollision", carCollision);
    f("inCullingDistance", inCullingDistance);
    f.op("SpawnCar", &CarSpawner::SpawnCar);
    f.op("DisableCar", &CarSpawner::DisableCar);
    f.op("EnableCar", &CarSpawner::EnableCar);
}

// The list's length is what counts, so empty entries and repeated templates use up the limit too.
bool CarSpawner::Validate(std::vector<std::string>& errors) const {
    return platform::CheckCountLimit(errors, "cars (kinds listed)", static_cast<long long>(cars.size()),
                                     kMaxCarKinds);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::CarSpawner)
