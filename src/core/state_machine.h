#pragma once

#include "core/base_state.h"

namespace game {

// The switching rule every manager shares: exit the current state, store the new one, enter it.
// The manager's per-frame step calls UpdateState of the current state.
class StateMachine {
  public:
    BaseState* currentState() const { return current_; }

    void SwitchState(BaseState& next) {
        if (current_) current_->ExitState();
        current_ = &next;
        current_->EnterState();
    }
    void UpdateCurrent() {
        if (current_) current_->UpdateState();
    }

  private:
    BaseState* current_ = nullptr;
};

}  // namespace game
