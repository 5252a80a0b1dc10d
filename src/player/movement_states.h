#pragma once

#include "core/base_state.h"

namespace game {

class MovementStateManager;

// The four states of the on-foot movement machine. They only steer animation and jumps; the horizontal speed
// comes from the stick in every state. Idle, walk and run accept jump requests (the bus's OnJump while
// current, and the space key in their frame step); the jump state listens to nothing.
class IdleState : public BaseState {
  public:
    explicit IdleState(MovementStateManager& m) : movement(m) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void OnJump();

    MovementStateManager& movement;
};

class WalkState : public BaseState {
  public:
    explicit WalkState(MovementStateManager& m) : movement(m) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void OnJump();

    MovementStateManager& movement;
};

class RunState : public BaseState {
  public:
    explicit RunState(MovementStateManager& m) : movement(m) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void OnJump();

    MovementStateManager& movement;
};

class JumpState : public BaseState {
  public:
    explicit JumpState(MovementStateManager& m) : movement(m) {}
    void EnterState() override;
    void UpdateState() override;

    MovementStateManager& movement;
};

}  // namespace game
