#pragma once

#include "core/base_state.h"
#include "platform/math/types.h"

namespace game {

class CopStateManager;

// The five states of a police officer's machine. In a frame step the steps of the state that was current
// when the step began run in order; a switch made by one step does not end the step, except a switch to
// death, which is final.

// Stands still for idleTime, then patrols; an alarm starts the shooting.
class CopIdle : public BaseState {
  public:
    explicit CopIdle(CopStateManager& c) : cop(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    CopStateManager& cop;
    float timer = 0;  // seconds left
};

// Walks to the patrol point that is farther away when the walk starts; arriving within 2 m gives an idle.
class CopPatrol : public BaseState {
  public:
    explicit CopPatrol(CopStateManager& c) : cop(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    static constexpr float kArrivalSqr = 4;  // within 2 m

    CopStateManager& cop;
    platform::Vector3 destination{0, 0, 0};
    float distanceToDestination = 0;  // squared
};

// Runs after the player; shoots again inside shootRadius, gives up beyond leaveAloneRadius. Leaving the
// chase, either way, lowers the alert.
class CopChase : public BaseState {
  public:
    explicit CopChase(CopStateManager& c) : cop(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    CopStateManager& cop;
    float distanceToTarget = 0;  // squared, measured in 3-D
};

// Stands, faces the player and fires every shootDelay; chases a player beyond chaseRadius horizontally and
// goes idle (alert lowered) once the player is dead.
class CopShoot : public BaseState {
  public:
    explicit CopShoot(CopStateManager& c) : cop(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    CopStateManager& cop;
    float timer = 0;                       // seconds to the next shot
    platform::Vector3 direction{0, 0, 0};  // horizontal, officer to player
};

// Final: the body is the ragdoll's now.
class CopDeath : public BaseState {
  public:
    explicit CopDeath(CopStateManager& c) : cop(c) {}

    CopStateManager& cop;
};

}  // namespace game
