#pragma once

#include "characters/armed_character.h"
#include "characters/cop_states.h"
#include "platform/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

// A police officer: stands at its post, walks between the two patrol points beside it, and once alarmed
// shoots the player (every shot hits), chases the player who gets away and gives up on one far enough.
//
// Layout it expects: the officer is a child of a post object whose children 1 and 2 are the patrol points
// (child 0 is usually the officer itself). An officer placed without that layout is reported once by name
// and never patrols; it still stands, shoots when alarmed and dies. It must come after RagdollManager on
// its object, so the ragdoll's first-frame switch (which turns the agent on) runs before idle turns the
// agent off. Without a HealthManager and an AlertManager on its object it does nothing (ready() stays
// false).
class CopStateManager : public ArmedCharacter {
  public:
    // Authored with the officer template (the shooting values are the armed character's); a fresh component
    // has all of them at zero.
    float walkSpeed = 0;         // metres per second while patrolling
    float runSpeed = 0;          // metres per second while chasing
    float leaveAloneRadius = 0;  // metres: a chase is given up beyond this
    float idleTime = 0;          // seconds standing before a patrol
    // Taken on the first frame from the parent's children 1 and 2 (authored values are overwritten).
    platform::Ref<platform::GameObject> patrolPoint1;
    platform::Ref<platform::GameObject> patrolPoint2;

    // Made on the first frame, one each, living as long as the manager.
    std::unique_ptr<CopIdle> Idle;
    std::unique_ptr<CopPatrol> Patrol;
    std::unique_ptr<CopChase> Chase;
    std::unique_ptr<CopShoot> Shoot;
    std::unique_ptr<CopDeath> Death;

    // The player character's object (also while it is inactive, the player driving); null without a player.
    platform::GameObject* Player() const;
    bool hasPatrolPoints() const { return patrolPoint1 && patrolPoint2; }

    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;

  private:
    void TakePatrolPoints();
};

}  // namespace game
