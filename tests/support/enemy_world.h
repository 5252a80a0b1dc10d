#pragma once

#include "characters/enemy_state_manager.h"
#include "player/player_health.h"
#include "support/character_world.h"

#include <string>

namespace platform {
class AudioSource;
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

// A character world with a navigable 120 x 120 m floor, a player (PlayerHealth, 100 hit points, on a plain
// object) and mission enemies built in code: a CharacterWorld character with an audio source, the game's
// Enemy controller on its animator, a "Muzzle Flash" child and an EnemyStateManager. DriveCar puts the
// player into a car made from the game's car template, through a controller switch.
class EnemyWorld : public CharacterWorld {
  public:
    static constexpr double kStep = 0.02;

    PlayerHealth* player = nullptr;

    EnemyWorld();

    EnemyStateManager& Enemy(const std::string& name, const EnemyOptions& options = {});
    platform::GameObject& playerObject() const { return player->gameObject(); }
    void Step(int frames = 1);
    // Creates the controller switch and a car standing at `at` (once), then gets the player in.
    platform::VehicleController& DriveCar(const platform::Vector3& at);

    static platform::NavMeshAgent& Agent(const EnemyStateManager& e);
    static platform::Animator& Anim(const EnemyStateManager& e);
    static platform::AudioSource& Audio(const EnemyStateManager& e);
    static platform::GameObject& Flash(const EnemyStateManager& e);
    static bool Alert(const EnemyStateManager& e);
    static float FlatDistance(platform::Vector3 a, platform::Vector3 b);
    // "Chase", "Shoot", "Death" or "none".
    static std::string StateName(const EnemyStateManager& e);
    static BaseState& StateNamed(EnemyStateManager& e, const std::string& name);

  private:
    ControllerSwitch* switch_ = nullptr;
    platform::VehicleController* car_ = nullptr;
};

}  // namespace game::test
