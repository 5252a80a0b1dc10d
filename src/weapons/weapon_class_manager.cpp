/*
 * Keeps one weapon of the loadout active and fits the character's rig and animation layers to it.
 * Awake and ChangeWeapon only switch weapon objects on and off; the enabled weapon then calls back
 * into SetCurrentWeapon, which does the actual setup. Update afterwards eases the rig weight
 * towards what currentWeapon asks for.
 */
#include "weapons/weapon_class_manager.h"

#include "core/anim_params.h"
#include "platform/anim/animator.h"
#include "platform/anim/rig.h"
#include "platform/anim/two_bone_ik_constraint.h"
#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "weapons/holder_actions.h"
#include "weapons/weapon_base_class.h"

#include <algorithm>

namespace game {

// Empty entries are skipped, so an empty first slot leaves no weapon active.
void WeaponClassManager::Awake() {
    instance.Overwrite(this);
    currentWeaponIndex = 0;
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (WeaponBaseClass* w = weapons[i].get()) w->gameObject().SetActive(i == 0);
    }
}

void WeaponClassManager::SetCurrentWeapon(WeaponBaseClass& weapon) {
    // The animator is fetched only together with actions; while no HolderActions is found, both
    // lookups repeat on the next call.
    if (!actions) {
        actions = gameObject().GetComponent<HolderActions>();
        anim = gameObject().GetComponentInChildren<platform::Animator>();
    }
    platform::Animator* animator = anim.get();
    const bool gun = weapon.weaponType == WeaponType::Gun;
    // Set at once rather than eased, so a new weapon starts with its final rig weight. Other
    // weapons leave the old grip targets in place, which a rig weight of 0 keeps from showing.
    if (platform::Rig* r = rig.get()) r->weight = gun ? 1.0f : 0.0f;
    if (gun && leftHandIK) {
        const WeaponBaseClass::LeftHandGrip grip = weapon.LeftHand();
        leftHandIK->target = grip.target;
        leftHandIK->hint = grip.hint;
    }
    if (animator) {
        animator->SetLayerWeight(anim_layers::kArms, gun ? 1.0f : 0.0f);
        animator->SetLayerWeight(anim_layers::kActions, 0);
    }
    currentWeapon = &weapon;
    if (HolderActions* a = actions.get()) a->TakeInHand(weapon);
}

// Covers both an index out of range and an empty slot. One flag serves all callers, so only the
// first bad index is logged.
WeaponBaseClass* WeaponClassManager::WeaponAt(int index) {
    WeaponBaseClass* w =
        index >= 0 && static_cast<size_t>(index) < weapons.size() ? weapons[index].get() : nullptr;
    if (!w && !reportedBadIndex_) {
        reportedBadIndex_ = true;
        platform::Log::Error("WeaponClassManager on '{}': weapon index {} is not in its {} weapons",
                             gameObject().name(), index, weapons.size());
    }
    return w;
}

void WeaponClassManager::ChangeWeapon(int index) {
    // Looked up before anything is switched off, so a bad index leaves the present weapon in hand.
    WeaponBaseClass* next = WeaponAt(index);
    if (!next) return;
    if (WeaponBaseClass* old = WeaponAt(currentWeaponIndex)) old->gameObject().SetActive(false);
    next->gameObject().SetActive(true);
    currentWeaponIndex = index;
}

void WeaponClassManager::EaseRig(float dt) {
    platform::Rig* r = rig.get();
    if (!r) return;
    // The clamp keeps a long frame from overshooting. At dt 0.02, k is 0.2 and a gun's weight goes
    // from 0.5 to 0.6; from dt 0.1 upwards it arrives in one step. Easing stops once the weight is
    // within 0.01 of its goal.
    const float k = std::clamp(10 * dt, 0.0f, 1.0f);
    const WeaponBaseClass* w = currentWeapon.get();
    if (w && w->weaponType == WeaponType::Gun) {
        if (r->weight < 0.99f) r->weight += (1 - r->weight) * k;
    } else if (r->weight > 0.01f) {
        r->weight += (0 - r->weight) * k;
    }
}

void WeaponClassManager::Update() {
    EaseRig(platform::Time::deltaTime());
}

void WeaponClassManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("leftHandIK", leftHandIK);
    f("rig", rig);
    f("recoilFolloPos", recoilFolloPos);
    f("actions", actions);
    f("anim", anim);
    f("weapons", weapons);
    f("currentWeapon", currentWeapon);
    f("currentWeaponIndex", currentWeaponIndex);
    f.op("ChangeWeapon", &WeaponClassManager::ChangeWeapon);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponClassManager)
