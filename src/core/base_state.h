#pragma once

#include "platform/scene/trackable.h"

namespace game {

// One state of a finite-state machine (player movement, aim and actions; civilians, police, enemies).
// Each concrete state keeps a reference to its owning manager, given at construction, and its own timers.
// A state that listens to the bus adds its listeners in EnterState and withdraws exactly those in ExitState.
// States are Trackable so the bus skips a state whose machine is gone.
class BaseState : public platform::Trackable {
  public:
    ~BaseState() override = default;
    virtual void EnterState() {}
    virtual void UpdateState() {}
    virtual void ExitState() {}
};

}  // namespace game
