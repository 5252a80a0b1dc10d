#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

class ActionStateManager;
class MovementStateManager;
class WeaponClassManager;

// Sits beside the character model's Animator and relays the clips' events to the player's machines and the
// loadout on the parent objects: the jump's take-off, the reload's magazine sounds and refill, the swap's
// put-away and pull-out, the bat's hit frame and the grenade's release.
class AnimationEventManager : public platform::Behaviour {
  public:
    platform::Ref<MovementStateManager> movement;
    platform::Ref<ActionStateManager> actions;
    platform::Ref<WeaponClassManager> weaponClass;

    void Describe(platform::Fields& f) override;

    // Take-off: the jump speed is added to the vertical motion.
    void JumpForce();
    // The body is airborne; the next grounded frame ends the jump.
    void Jumped();

    void WeaponReloaded();
    void MagOut();
    void MagIn();
    void ReleaseSlide();
    void MeleeAttack();
    void MeleeAttackComplete();
    void WeaponPutAway();
    void WeaponPulledOut();
    void ThrowGrenade();
    void GrenadeThrowEnd();

  protected:
    void Start() override;

  private:
    MovementStateManager* Movement();
    ActionStateManager* Actions();
    WeaponClassManager* Loadout();
    // Ends a bat stroke or a throw: back to the default state, the one-off action layer off.
    void EndAction();
};

}  // namespace game
