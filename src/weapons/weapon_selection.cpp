/*
 * Turns a selection into a swap request on the event bus.
 */
#include "weapons/weapon_selection.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void WeaponSelection::SelectWeapon(int index) {
    // Recorded before the bus is looked up, so it holds the request even when there is no bus to
    // raise it on.
    selectedIndex = index;
    if (EventManager* bus = EventManager::instance.Get()) bus->OnSwapWeapon.Raise(index);
}

void WeaponSelection::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("selectedIndex", selectedIndex);
    f.op("SelectWeapon", &WeaponSelection::SelectWeapon);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponSelection)
