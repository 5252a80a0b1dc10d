/*
 * Compares the squared distance from player to car with a squared limit in each update; past it,
 * the spawn point's event is raised once and the car is destroyed.
 */
#include "vehicles/abandoned_car.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/player_health.h"
#include "vehicles/car_spawner.h"

#include <glm/geometric.hpp>

namespace game {

void AbandonedCar::Start() {
    // Squared once, so Update needs no square root: 50 m becomes 2500.
    maxDistanceSqr = maxDistance * maxDistance;
}

void AbandonedCar::Update() {
    if (removed_) return;
    PlayerHealth* player = PlayerHealth::instance.Get();
    if (!player) return;
    const platform::Vector3 d = player->transform().position() - transform().position();
    currentDistanceSqr = glm::dot(d, d);
    // Exactly at the limit the car stays: 30 m and 40 m along two axes give 2500, which is not
    // beyond it.
    if (currentDistanceSqr <= maxDistanceSqr) return;
    // The destroy waits for the end of the frame; the spawn point hears of it once.
    removed_ = true;
    // A spawn point that is gone is skipped; the car is destroyed either way.
    if (CarSpawner* s = spawner.get()) s->OnCarDestroyed.Raise();
    engine().Destroy(gameObject());
}

void AbandonedCar::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("maxDistance", maxDistance);
    f("maxDistanceSqr", maxDistanceSqr);
    f("currentDistanceSqr", currentDistanceSqr);
    f("spawner", spawner);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AbandonedCar)
