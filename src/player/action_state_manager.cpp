/*
 * Owns the four action states and gives them their only route to the animator and the arm
 * constraints. Start finds the components, builds the states and enters the default one; after
 * that Update steps whichever state is current. Weapon code comes in through TakeInHand,
 * StartReload and the two queries, and the states call back to set weights, layers and triggers.
 * References that may be unset are checked at each use, so a partly wired player still runs.
 */
#include "player/action_state_manager.h"

#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "platform/anim/aim_constraint.h"
#include "platform/anim/animator.h"
#include "platform/anim/two_bone_ik_constraint.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/player_health.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_base_class.h"
#include "weapons/weapon_class_manager.h"

namespace game {

// A wired animator is kept, but health and weaponClass are looked up afresh and replace whatever
// was set.
void ActionStateManager::Start() {
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>();
    health = gameObject().GetComponent<PlayerHealth>();
    weaponClass = gameObject().GetComponent<WeaponClassManager>();
    Reload = std::make_unique<ReloadState>(*this);
    Default = std::make_unique<DefaultState>(*this);
    Swap = std::make_unique<SwapState>(*this);
    Attack = std::make_unique<AttackState>(*this);
    // Comes last because entering this state registers listeners that dereference the other
    // states.
    SwitchState(*Default);
}

void ActionStateManager::Update() {
    // A player without a health component keeps updating.
    if (const PlayerHealth* h = health.get(); h && h->isDead) return;
    machine_.UpdateCurrent();
}

void ActionStateManager::TakeInHand(WeaponBaseClass& weapon) {
    currentWeapon = &weapon;
    // The bat and the grenade have no magazine: the last gun's stays for the reload button.
    if (WeaponAmmo* magazine = weapon.Magazine()) ammo = magazine;
    audioSource = weapon.audioSource;
}

bool ActionStateManager::HandsBusy() const {
    const BaseState* state = currentState();
    // Before Start the Reload and Swap pointers are null, and a null current state would compare
    // equal to them and report busy hands.
    return state && (state == Reload.get() || state == Swap.get());
}

bool ActionStateManager::Attacking() const {
    return Attack && currentState() == Attack.get();
}

// Does not ask DefaultState::CanReload, so a full magazine does not stop it. Before Start it does
// nothing.
void ActionStateManager::StartReload() {
    if (Reload) SwitchState(*Reload);
}

void ActionStateManager::SetArmWeights(float aim, float reach) {
    if (platform::AimConstraint* a = rHandAim.get()) a->weight = aim;
    if (platform::TwoBoneIKConstraint* l = lHandIK.get()) l->weight = reach;
}

float ActionStateManager::aimWeight() const {
    // An unwired constraint reads as 0; the easing in DefaultState then works out a weight that
    // SetArmWeights drops.
    const platform::AimConstraint* a = rHandAim.get();
    return a ? a->weight : 0;
}

float ActionStateManager::reachWeight() const {
    const platform::TwoBoneIKConstraint* l = lHandIK.get();
    return l ? l->weight : 0;
}

void ActionStateManager::Trigger(const char* name) {
    if (platform::Animator* a = anim.get()) a->SetTrigger(name);
}

void ActionStateManager::SetLayer(int layer, float weight) {
    if (platform::Animator* a = anim.get()) a->SetLayerWeight(layer, weight);
}

void ActionStateManager::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(
        *this,
        {anim_params::kReload, anim_params::kSwapWeapon, anim_params::kMeleeAttack,
         anim_params::kThrowGrenade, anim_params::kGrenadeAim, anim_params::kGrenadeThrow},
        errors);
    // Layers are indexed from 0, so reaching index 2, for example, takes 3 layers.
    RequireAnimatorLayers(*this, anim_layers::kActions + 1, errors);
}

void ActionStateManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("currentWeapon", currentWeapon);
    f("weaponClass", weaponClass);
    f("ammo", ammo);
    f("audioSource", audioSource);
    f("health", health);
    f("anim", anim);
    f("rHandAim", rHandAim);
    f("lHandIK", lHandIK);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ActionStateManager)
