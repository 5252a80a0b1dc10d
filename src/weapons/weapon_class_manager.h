#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class Animator;
class GameObject;
class Rig;
class TwoBoneIKConstraint;
}  // namespace platform

namespace game {

class HolderActions;
class WeaponBaseClass;

// The player's loadout: the weapons in selection order, exactly one of them active. It sets up the arm rig
// and the animation layers for the weapon in hand (layer 1 is the gun-holding pose, layer 2 the one-off bat
// and grenade actions) and eases the rig back to its weapon's weight after something else moved it.
class WeaponClassManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<WeaponClassManager> instance{"WeaponClassManager"};

    platform::Ref<platform::TwoBoneIKConstraint> leftHandIK;
    platform::Ref<platform::Rig> rig;
    platform::Ref<platform::GameObject> recoilFolloPos;
    platform::Ref<HolderActions> actions;    // this object's, taken on the first SetCurrentWeapon
    platform::Ref<platform::Animator> anim;  // the model's, taken with actions
    std::vector<platform::Ref<WeaponBaseClass>> weapons;
    platform::Ref<WeaponBaseClass> currentWeapon;
    int currentWeaponIndex = 0;

    // Called by a weapon's enable step: records it and sets the character up for it.
    void SetCurrentWeapon(WeaponBaseClass& weapon);
    // Puts away the weapon at currentWeaponIndex and takes the one at `index` in hand (the same index puts
    // it away and takes it again). An index outside the loadout is a content error: reported once, ignored.
    void ChangeWeapon(int index);
    // One frame of rig easing over dt seconds; Update runs it with the frame's time.
    void EaseRig(float dt);

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    WeaponBaseClass* WeaponAt(int index);

    bool reportedBadIndex_ = false;
};

}  // namespace game
