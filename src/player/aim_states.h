#pragma once

#include "core/base_state.h"

namespace game {

class AimStateManager;

// Hip fire: wide view, normal walking speed; the aim button's OnAim switches to aiming.
class HipFireState : public BaseState {
  public:
    explicit HipFireState(AimStateManager& a) : aim(a) {}
    void EnterState() override;
    void ExitState() override;
    void OnAim();

    AimStateManager& aim;
};

// Aiming: narrow view and the aimed walking speed; the aim button's OnHip switches back to hip fire.
class AimState : public BaseState {
  public:
    explicit AimState(AimStateManager& a) : aim(a) {}
    void EnterState() override;
    void ExitState() override;
    void OnAim();

    AimStateManager& aim;
};

}  // namespace game
