/*
 * Turns named animation events into calls on the player's managers. The handlers reach those
 * managers through three cached lookups, then act on the held weapon or its ammo, or switch the
 * action machine. A missing manager is tolerated: the part that needs it is skipped. Reload, bat
 * stroke, throw and pull-out each finish by returning the machine to its Default state.
 */
#include "player/animation_event_manager.h"

#include "core/anim_params.h"
#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/action_state_manager.h"
#include "player/movement_state_manager.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_base_class.h"
#include "weapons/weapon_class_manager.h"

namespace game {

namespace {
void PlayGameplaySound(const char* name) {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayGameplaySound(name);
}
}  // namespace

void AnimationEventManager::Describe(platform::Fields& f) {
    f.op("JumpForce", &AnimationEventManager::JumpForce);
    f.op("Jumped", &AnimationEventManager::Jumped);
    f.op("WeaponReloaded", &AnimationEventManager::WeaponReloaded);
    f.op("MagOut", &AnimationEventManager::MagOut);
    f.op("MagIn", &AnimationEventManager::MagIn);
    f.op("ReleaseSlide", &AnimationEventManager::ReleaseSlide);
    f.op("MeleeAttack", &AnimationEventManager::MeleeAttack);
    f.op("MeleeAttackComplete", &AnimationEventManager::MeleeAttackComplete);
    f.op("WeaponPutAway", &AnimationEventManager::WeaponPutAway);
    f.op("WeaponPulledOut", &AnimationEventManager::WeaponPulledOut);
    f.op("ThrowGrenade", &AnimationEventManager::ThrowGrenade);
    f.op("GrenadeThrowEnd", &AnimationEventManager::GrenadeThrowEnd);
}

// The results are ignored on purpose: this only fills the cache early, and a lookup that fails
// here is tried again by the handler that needs it.
void AnimationEventManager::Start() {
    Movement();
    Actions();
    Loadout();
}

// A clip may fire before this behaviour's first frame (a model activated mid-frame): each lookup is made
// when first needed.
MovementStateManager* AnimationEventManager::Movement() {
    // Only a found component is kept. After a miss the reference stays empty, so the next call
    // searches the parents again.
    if (!movement) movement = gameObject().GetComponentInParent<MovementStateManager>();
    return movement.get();
}

ActionStateManager* AnimationEventManager::Actions() {
    if (!actions) actions = gameObject().GetComponentInParent<ActionStateManager>();
    return actions.get();
}

WeaponClassManager* AnimationEventManager::Loadout() {
    if (!weaponClass) weaponClass = gameObject().GetComponentInParent<WeaponClassManager>();
    return weaponClass.get();
}

void AnimationEventManager::JumpForce() {
    if (MovementStateManager* m = Movement()) m->JumpForce();
}

void AnimationEventManager::Jumped() {
    if (MovementStateManager* m = Movement()) m->Jumped();
}

void AnimationEventManager::WeaponReloaded() {
    ActionStateManager* a = Actions();
    if (!a || !a->Default) return;
    // The refill comes before the switch, while the reload is still the current action. Without an
    // ammo component the switch still happens, so the machine does not stay in the reload.
    if (WeaponAmmo* ammo = a->ammo.get()) ammo->Reload();
    a->SwitchState(*a->Default);
}

namespace {
// The caller passes a function that names the sound, because the ammo component is known to exist
// only after the checks here. The sounds belong to the ammo component, so the one played follows
// whatever ammo the action manager currently refers to.
template <class Pick>
void PlayMagazineSound(ActionStateManager* a, Pick pick) {
    if (!a) return;
    WeaponAmmo* ammo = a->ammo.get();
    platform::AudioSource* source = a->audioSource.get();
    if (ammo && source) source->PlayOneShot(pick(*ammo));
}
}  // namespace

void AnimationEventManager::MagOut() {
    PlayMagazineSound(
        Actions(), [](WeaponAmmo & m) -> auto& { return m.magOutSound; });
}

void AnimationEventManager::MagIn() {
    PlayMagazineSound(
        Actions(), [](WeaponAmmo & m) -> auto& { return m.maginSound; });
}

void AnimationEventManager::ReleaseSlide() {
    PlayMagazineSound(
        Actions(), [](WeaponAmmo & m) -> auto& { return m.releaseSlideSound; });
}

void AnimationEventManager::MeleeAttack() {
    // The swing is heard even when no weapon is found; only the damage depends on one.
    PlayGameplaySound(sound_names::kBatSwing);
    ActionStateManager* a = Actions();
    WeaponBaseClass* w = a ? a->currentWeapon.get() : nullptr;
    if (w) w->DealDamage();
}

void AnimationEventManager::EndAction() {
    ActionStateManager* a = Actions();
    if (!a || !a->Default) return;
    a->SwitchState(*a->Default);
    // Written after the switch, so 0 is the last weight set here, whatever the states do on exit
    // and entry.
    a->SetLayer(anim_layers::kActions, 0);
}

void AnimationEventManager::MeleeAttackComplete() {
    EndAction();
}

void AnimationEventManager::WeaponPutAway() {
    ActionStateManager* a = Actions();
    WeaponClassManager* loadout = Loadout();
    // Default carries the index of the weapon to bring out, so whoever asks for a swap must store
    // it there before the put-away clip reaches this event.
    if (a && a->Default && loadout) loadout->ChangeWeapon(a->Default->nextWeaponIndex);
}

void AnimationEventManager::WeaponPulledOut() {
    ActionStateManager* a = Actions();
    if (a && a->Default) a->SwitchState(*a->Default);
}

void AnimationEventManager::ThrowGrenade() {
    ActionStateManager* a = Actions();
    WeaponBaseClass* w = a ? a->currentWeapon.get() : nullptr;
    if (w) w->ReleaseThrow();
    PlayGameplaySound(sound_names::kGrenadePin);
}

void AnimationEventManager::GrenadeThrowEnd() {
    ActionStateManager* a = Actions();
    // The weapon hears the end of the throw before the state changes. EndAction runs even with no
    // weapon in hand, so the throw's state and layer are cleared regardless.
    if (WeaponBaseClass* w = a ? a->currentWeapon.get() : nullptr) w->ThrowEnded();
    EndAction();
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AnimationEventManager)
