#pragma once

namespace game {

// One state of a finite-state machine (player movement, aim and actions; civilians, police, enemies).
// Each concrete state keeps a reference to its owning manager and its own timers. States are made once on
// the machine's first frame and live as long as it.
class BaseState {
public:
    virtual ~BaseState() = default;
    virtual void EnterState() {}
    virtual void UpdateState() {}
    virtual void ExitState() {}
};

}  // namespace game
