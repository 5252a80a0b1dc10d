#pragma once

#include "core/state_machine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "player/action_states.h"
#include "weapons/holder_actions.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class AimConstraint;
class AudioSource;
class TwoBoneIKConstraint;
}  // namespace platform

namespace game {

class PlayerHealth;
class WeaponAmmo;
class WeaponBaseClass;
class WeaponClassManager;

// The player's upper-body action machine: ready, reloading, swapping weapons, or attacking with the bat or a
// grenade. It fires the model's triggers, sets layers 1 and 2 on a swap, and writes the arm constraints'
// weights. Frozen (no per-frame step) once the player is dead; its bus listeners still answer.
class ActionStateManager : public HolderActions {
  public:
    std::unique_ptr<ReloadState> Reload;
    std::unique_ptr<DefaultState> Default;
    std::unique_ptr<SwapState> Swap;
    std::unique_ptr<AttackState> Attack;

    platform::Ref<WeaponBaseClass> currentWeapon;
    platform::Ref<WeaponClassManager> weaponClass;
    // The last gun's magazine: kept while the bat or a grenade is in hand.
    platform::Ref<WeaponAmmo> ammo;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<PlayerHealth> health;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::AimConstraint> rHandAim;
    platform::Ref<platform::TwoBoneIKConstraint> lHandIK;

    BaseState* currentState() const { return machine_.currentState(); }
    void SwitchState(BaseState& state) { machine_.SwitchState(state); }
    // Called by the loadout whenever a weapon is taken in hand.
    void TakeInHand(WeaponBaseClass& weapon) override;
    bool HandsBusy() const override;
    bool Attacking() const override;
    void StartReload() override;

    // Arm constraint weights, skipped when the rig is not wired.
    void SetArmWeights(float aim, float reach);
    float aimWeight() const;
    float reachWeight() const;
    void Trigger(const char* name);
    void SetLayer(int layer, float weight);

    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;
    void Update() override;

  private:
    StateMachine machine_;
};

}  // namespace game
