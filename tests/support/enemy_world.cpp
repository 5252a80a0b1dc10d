/*
 * Builds enemies and a drivable car in code, so a test can choose an enemy's ranges, damage and
 * speed itself. Each enemy is a new armed character with a state manager filled from the options.
 * The car and its controller switch are made at the first request and kept for later ones. Two
 * helpers translate between state objects and the names tests compare.
 */
#include "support/enemy_world.h"

#include "platform/audio/generated_sounds.h"
#include "platform/scene/template.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/controller_switch.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::test {

using platform::GameObject;

EnemyStateManager& EnemyWorld::Enemy(const std::string& name, const EnemyOptions& o) {
    GameObject& enemy = Character(name, o.position).gameObject();
    enemy.GetComponent<platform::NavMeshAgent>()->speed = o.speed;
    GameObject& flashObject = Arm(enemy, "Enemy");

    auto& e = enemy.AddComponent<EnemyStateManager>();
    e.damage = o.damage;
    e.shootDelay = o.shootDelay;
    e.shootRadius = o.shootRadius;
    e.chaseRadius = o.chaseRadius;
    e.muzzleFlash = &flashObject;
    e.shootSound = {platform::MakeGeneratedSound("Shot"), "clip:Shot"};
    return e;
}

// The position counts for the first call alone; a later call puts the player back into the same
// car, wherever it now stands.
platform::VehicleController& EnemyWorld::DriveCar(const platform::Vector3& at) {
    if (!car_) {
        auto s = std::make_unique<GameObject>("Controller Switch");
        switch_ = &s->AddComponent<ControllerSwitch>();
        engine.AddRoot(std::move(s));
        GameObject* car =
            platform::Instantiate(platform::LoadTemplate("Car"), at, platform::Quaternion(1, 0, 0, 0));
        EXPECT_NE(car, nullptr) << "the car template";
        car_ = car->GetComponent<platform::VehicleController>();
        Step();  // the switch's first frame puts the player on foot
    }
    switch_->currentCar = car_;
    switch_->SwitchToCar(*car_);
    return *car_;
}

// States are told apart by address, so a current state that is none of this enemy's three gives
// "unknown".
std::string EnemyWorld::StateName(const EnemyStateManager& e) {
    const BaseState* s = e.currentState();
    if (!s) return "none";
    if (s == e.Chase.get()) return "Chase";
    if (s == e.Shoot.get()) return "Shoot";
    if (s == e.Death.get()) return "Death";
    return "unknown";
}

// A name other than "Shoot" or "Death", a misspelt one included, gives Chase.
BaseState& EnemyWorld::StateNamed(EnemyStateManager& e, const std::string& name) {
    if (name == "Shoot") return *e.Shoot;
    if (name == "Death") return *e.Death;
    return *e.Chase;
}

}  // namespace game::test
