#pragma once

#include "characters/enemy_state_manager.h"
#include "support/armed_world.h"

#include <string>

namespace platform {
class VehicleController;
}  // namespace platform

namespace game {
class ControllerSwitch;
}

namespace game::test {

struct EnemyOptions {
    platform::Vector3 position{0, 0, 0};
    float speed = 4.5f;  // the agent's
    float damage = 4;
    float shootDelay = 1;
    float shootRadius = 12;
    float chaseRadius = 18;
};

// The armed characters' world with mission enemies built in code: a CharacterWorld character with an audio
// source, the game's Enemy controller on its animator, a "Muzzle Flash" child and an EnemyStateManager.
// DriveCar puts the player into a car made from the game's car template, through a controller switch.
class EnemyWorld : public ArmedWorld {
  public:
    EnemyStateManager& Enemy(const std::string& name, const EnemyOptions& options = {});
    // Creates the controller switch and a car standing at `at` (once), then gets the player in.
    platform::VehicleController& DriveCar(const platform::Vector3& at);

    // "Chase", "Shoot", "Death" or "none".
    static std::string StateName(const EnemyStateManager& e);
    static BaseState& StateNamed(EnemyStateManager& e, const std::string& name);

  private:
    ControllerSwitch* switch_ = nullptr;
    platform::VehicleController* car_ = nullptr;
};

}  // namespace game::test
