/*
 * Ties a weapon's enabled state to the loadout and the fire button. Enabling finds the loadout,
 * reports this weapon to it and then subscribes to the bus; disabling only unsubscribes. The alert
 * call passes the weapon's position, radius and layer on to AlertBroadcast.
 */
#include "weapons/weapon_base_class.h"

#include "core/alert_broadcast.h"
#include "core/event_manager.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/weapon_class_manager.h"

namespace game {

// weaponClass has to be set before the rest: SetCurrentWeapon is reached through it, and
// WeaponManager reads it for the recoil marker once this base step returns.
void WeaponBaseClass::OnEnable() {
    if (!weaponClass) weaponClass = gameObject().GetComponentInParent<WeaponClassManager>();
    audioSource = gameObject().GetComponent<platform::AudioSource>();
    if (WeaponClassManager* loadout = weaponClass.get()) loadout->SetCurrentWeapon(*this);
    SubscribeToEvents();
}

void WeaponBaseClass::SubscribeToEvents() {
    EventManager* bus = EventManager::instance.Get();
    if (!bus) return;
    bus->OnShootButtonDown.Add(this, &WeaponBaseClass::AttackDown);
    bus->OnShootButtonUp.Add(this, &WeaponBaseClass::AttackUp);
}

// Each Remove must name the same object and method as its Add in SubscribeToEvents. Without a bus
// there is nothing to detach from.
void WeaponBaseClass::UnsubscribeToEvents() {
    EventManager* bus = EventManager::instance.TryGet();
    if (!bus) return;
    bus->OnShootButtonDown.Remove(this, &WeaponBaseClass::AttackDown);
    bus->OnShootButtonUp.Remove(this, &WeaponBaseClass::AttackUp);
}

void WeaponBaseClass::AlertNearbyNPCs() {
    AlertBroadcast::Raise(transform().position(), alertRadius, NPClayer);
}

void WeaponBaseClass::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("WeaponType", weaponType);
    f("damage", damage);
    f("alertRadius", alertRadius);
    f("NPClayer", NPClayer);
    f("weaponSound", weaponSound);
    f("audioSource", audioSource);
    f("weaponClass", weaponClass);
    f.op("AlertNearbyNPCs", &WeaponBaseClass::AlertNearbyNPCs);
}

}  // namespace game
