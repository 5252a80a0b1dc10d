#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "weapons/weapon_type.h"

namespace game {

class WeaponAmmo;
class WeaponClassManager;

// What every weapon of the player's loadout shares. A weapon hears the fire button only while its object is
// active, which is what makes it the weapon in hand: enabling it tells the loadout and subscribes, disabling
// it unsubscribes.
class WeaponBaseClass : public platform::Behaviour {
  public:
    WeaponType weaponType = WeaponType::Gun;  // "WeaponType" in content
    float damage = 0;
    float alertRadius = 0;
    platform::LayerMask NPClayer{};
    platform::AssetRef<platform::AudioClip> weaponSound;
    platform::Ref<platform::AudioSource> audioSource;  // this object's, taken on every enable
    platform::Ref<WeaponClassManager> weaponClass;     // found among the parents on the first enable

    virtual void OnAttackButtonDown() = 0;
    virtual void OnAttackButtonUp() = 0;

    // The moments of the holder's animation that one kind of weapon acts on; the other kinds ignore them.
    // A gun's magazine, taken from its object when first asked (nullptr for the bat and the grenade).
    virtual WeaponAmmo* Magazine() { return nullptr; }
    // The bat's stroke lands.
    virtual void DealDamage() {}
    // The grenade leaves the hand.
    virtual void ReleaseThrow() {}
    // The throw animation is over: the next press may throw again.
    virtual void ThrowEnded() {}

    // Where the holder's left hand grips the weapon (and which way its elbow points): a gun's fore-end. Empty
    // handles for weapons held in one hand.
    struct LeftHandGrip {
        platform::Ref<platform::GameObject> target, hint;
    };
    virtual LeftHandGrip LeftHand() const { return {}; }

    void SubscribeToEvents();
    void UnsubscribeToEvents();
    // Raises the alert flag of every character with a shape inside alertRadius on NPClayer.
    void AlertNearbyNPCs();

    void Describe(platform::Fields& f) override;

  protected:
    void OnEnable() override;
    void OnDisable() override { UnsubscribeToEvents(); }

  private:
    // Bus trampolines: the bus stores member pointers of one class, and these forward to the overrides.
    void AttackDown() { OnAttackButtonDown(); }
    void AttackUp() { OnAttackButtonUp(); }
};

}  // namespace game
