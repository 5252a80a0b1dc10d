#pragma once

#include "core/base_state.h"
#include "platform/math/types.h"

namespace game {

class EnemyStateManager;

// The three states of a mission enemy's machine. In a frame step the steps of the state that was current
// when the step began run in order; the death test comes last, so a switch to death always ends the step.

// Runs at the target (the player, or the car the player drives); shoots once inside shootRadius. Leaving
// the chase lowers the alert.
class EnemyChaseState : public BaseState {
  public:
    explicit EnemyChaseState(EnemyStateManager& e) : enemy(e) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    EnemyStateManager& enemy;
    float distanceToTarget = 0;  // squared, measured in 3-D
};

// Stands, faces the target and fires every shootDelay; runs again once the target is beyond chaseRadius
// horizontally. While the player is dead it stands still altogether.
class EnemyShootState : public BaseState {
  public:
    explicit EnemyShootState(EnemyStateManager& e) : enemy(e) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    EnemyStateManager& enemy;
    float timer = 0;                       // seconds to the next shot
    platform::Vector3 direction{0, 0, 0};  // horizontal, enemy to target
};

// Final: reports the death on the bus as it is entered; the body is the ragdoll's.
class EnemyDeathState : public BaseState {
  public:
    explicit EnemyDeathState(EnemyStateManager& e) : enemy(e) {}
    void EnterState() override;

    EnemyStateManager& enemy;
    // The missions count every report: a second entry (only possible by a switch from outside the
    // machine, which has no way out of death) must not count the enemy twice.
    bool reported = false;
};

}  // namespace game
