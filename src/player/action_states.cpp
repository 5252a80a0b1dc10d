/*
 * The behaviour of the player's four action states, each acting through the manager that owns it.
 * The default state is the hub: the R key or a bus event moves it to reload, swap or attack. Those
 * three start an animation and release the arm constraints, and entering the default state again
 * restores them. The state objects are reused, so whatever they store survives from one entry to
 * the next.
 */
#include "player/action_states.h"

#include "core/anim_params.h"
#include "core/event_manager.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/time/time.h"
#include "player/action_state_manager.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_base_class.h"
#include "weapons/weapon_class_manager.h"

#include <algorithm>

namespace game {

void DefaultState::EnterState() {
    actions.SetArmWeights(1, 1);
    EventManager* bus = EventManager::instance.Get();
    if (!bus) return;
    bus->OnReloadWeapon.Add(this, &DefaultState::OnReloadWeapon);
    bus->OnSwapWeapon.Add(this, &DefaultState::SwapWeapon);
    // ExitState leaves this listener in place, so the flag keeps later entries from adding it
    // again. Without a bus the flag stays false and the next entry tries once more.
    if (!shootListenerAdded_) {
        shootListenerAdded_ = true;
        bus->OnShootButtonDown.Add(this, &DefaultState::OnShootButtonDown);
    }
}

void DefaultState::UpdateState() {
    // The share of the remaining gap closed this frame: 0.02 s gives 0.2, taking a weight of 0 to
    // 0.2 and then 0.36. The clamp keeps frames longer than 0.1 s from overshooting.
    const float t = std::clamp(10 * platform::Time::deltaTime(), 0.0f, 1.0f);
    const float aim = actions.aimWeight();
    const float reach = actions.reachWeight();
    actions.SetArmWeights(aim + (1 - aim) * t, reach + (1 - reach) * t);
    if (actions.engine().Service<platform::Input>().GetKeyDown(platform::Key::R) && CanReload())
        actions.SwitchState(*actions.Reload);
}

void DefaultState::ExitState() {
    EventManager* bus = EventManager::instance.TryGet();
    if (!bus) return;
    bus->OnReloadWeapon.Remove(this, &DefaultState::OnReloadWeapon);
    bus->OnSwapWeapon.Remove(this, &DefaultState::SwapWeapon);
}

// With a clip of 30, 12 loaded and 60 spare allows a reload; 30 loaded or none spare does not.
bool DefaultState::CanReload() const {
    const WeaponAmmo* ammo = actions.ammo.get();
    return ammo && ammo->currentAmmo != ammo->clipSize && ammo->extraAmmo != 0;
}

void DefaultState::OnReloadWeapon() {
    if (CanReload()) actions.SwitchState(*actions.Reload);
}

void DefaultState::SwapWeapon(int weaponIndex) {
    const WeaponClassManager* loadout = actions.weaponClass.get();
    // Asking for the weapon already in hand is ignored. Without a loadout there is nothing to
    // compare, so any index goes through.
    if (loadout && weaponIndex == loadout->currentWeaponIndex) return;
    // Stored before the switch, so the index is already in place when the swap state is entered.
    nextWeaponIndex = weaponIndex;
    actions.SwitchState(*actions.Swap);
}

void DefaultState::OnShootButtonDown() {
    const WeaponBaseClass* w = actions.currentWeapon.get();
    if (w && w->weaponType != WeaponType::Gun) actions.SwitchState(*actions.Attack);
}

void ReloadState::EnterState() {
    actions.SetArmWeights(0, 0);
    actions.Trigger(anim_params::kReload);
}

void SwapState::EnterState() {
    // The same object serves every swap; an old count left here could end the next one on its
    // first update.
    timer = 0;
    actions.SetLayer(anim_layers::kArms, 1);
    actions.SetLayer(anim_layers::kActions, 0);
    actions.Trigger(anim_params::kSwapWeapon);
    actions.SetArmWeights(0, 0);
}

void SwapState::UpdateState() {
    timer += platform::Time::deltaTime();
    // Strictly more than the limit: with 0.5 s frames the third update reaches 1.5 and stays, and
    // the fourth leaves.
    if (timer > kGiveUpSeconds) actions.SwitchState(*actions.Default);
}

void AttackState::EnterState() {
    const WeaponBaseClass* w = actions.currentWeapon.get();
    if (!w || w->weaponType == WeaponType::Gun) return;
    // Guns were turned away above, so whatever is not melee is thrown.
    actions.Trigger(w->weaponType == WeaponType::Melee ? anim_params::kMeleeAttack
                                                       : anim_params::kThrowGrenade);
    actions.SetArmWeights(0, 0);
}

}  // namespace game
