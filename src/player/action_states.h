#pragma once

#include "core/base_state.h"

namespace game {

class ActionStateManager;

// Ready to use the weapon in hand. Hears reload and swap requests while in this state; its fire-button
// listener is added on the first entry and stays for the manager's life, so it runs before the listener of
// any weapon taken in hand later.
class DefaultState : public BaseState {
  public:
    explicit DefaultState(ActionStateManager& a) : actions(a) {}
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;

    void OnReloadWeapon();
    void SwapWeapon(int weaponIndex);
    void OnShootButtonDown();
    bool CanReload() const;

    ActionStateManager& actions;
    int nextWeaponIndex = 0;

  private:
    bool shootListenerAdded_ = false;
};

// The reload animation runs; its events play the magazine sounds and end the state.
class ReloadState : public BaseState {
  public:
    explicit ReloadState(ActionStateManager& a) : actions(a) {}
    void EnterState() override;
    ActionStateManager& actions;
};

// The put-away and pull-out animation runs; ends by its event or after more than 1.5 s.
class SwapState : public BaseState {
  public:
    static constexpr float kGiveUpSeconds = 1.5f;
    explicit SwapState(ActionStateManager& a) : actions(a) {}
    void EnterState() override;
    void UpdateState() override;
    ActionStateManager& actions;
    float timer = 0;
};

// A bat stroke or a grenade throw runs; its end event returns to default.
class AttackState : public BaseState {
  public:
    explicit AttackState(ActionStateManager& a) : actions(a) {}
    void EnterState() override;
    ActionStateManager& actions;
};

}  // namespace game
