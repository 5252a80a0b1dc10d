#pragma once

#include "core/base_state.h"

namespace game {

class CivilianStateManager;

// The four states of a civilian: stand once after creation, then walk from random point to random point,
// flee while alarmed and walk on when the flight is over. Death is final. In every frame step a switch to
// death ends the step.
class CivilianIdleState : public BaseState {
  public:
    explicit CivilianIdleState(CivilianStateManager& c) : civilian(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    CivilianStateManager& civilian;
    float timer = 0;  // seconds left standing
};

class CivilianWalkState : public BaseState {
  public:
    explicit CivilianWalkState(CivilianStateManager& c) : civilian(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    CivilianStateManager& civilian;
};

class CivilianRunState : public BaseState {
  public:
    explicit CivilianRunState(CivilianStateManager& c) : civilian(c) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    CivilianStateManager& civilian;
    float timer = 0;  // seconds of flight left
};

// The body is a ragdoll by now (the health side turned the agent and animator off); nothing more happens.
class CivilianDeathState : public BaseState {
  public:
    explicit CivilianDeathState(CivilianStateManager& c) : civilian(c) {}

    CivilianStateManager& civilian;
};

}  // namespace game
