#pragma once

#include "characters/armed_character.h"
#include "characters/enemy_states.h"
#include "platform/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

// A mission enemy: from its first frame it hunts the player (or the car the player drives), runs at it,
// stands and shoots when close enough (every shot hits) and runs again when the target gets away. Its death
// is reported on the bus as OnTargetDied, which the missions count.
//
// It must come after RagdollManager on its object, so the ragdoll's first-frame switch (which turns the
// agent on) runs before the shoot state could turn the agent off. The agent's speed is the template's.
// Its shooting values (damage, shootDelay, shootRadius measured in 3-D, chaseRadius) are the armed
// character's. Without a HealthManager on its object it does nothing (ready() stays false).
class EnemyStateManager : public ArmedCharacter {
  public:
    // Chosen every frame step of chase and shoot: the player's car while driving, else the player.
    platform::Ref<platform::GameObject> target;

    // Made on the first frame, one each, living as long as the manager.
    std::unique_ptr<EnemyChaseState> Chase;
    std::unique_ptr<EnemyShootState> Shoot;
    std::unique_ptr<EnemyDeathState> Death;

    // Refreshes `target` and returns it; null without a player in the scene.
    platform::GameObject* ChooseTarget();

    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;
};

}  // namespace game
