/*
 * Turns presses on the aim control into OnAim and OnHip, with isAiming remembering which of the
 * two is due next. Start picks the mode from the saved setting, and both pointer handlers follow
 * it.
 */
#include "player/virtual_aim_button.h"

#include "core/event_manager.h"
#include "core/look_settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void VirtualAimButton::Start() {
    holdToAim = LookSettings::Load().holdToAim;
}

void VirtualAimButton::OnPointerDown(const platform::PointerEvent&) {
    // Held: every press aims, whatever an unmatched earlier press left behind.
    const bool aim = holdToAim || !isAiming;
    // The state changes even when there is no bus to hear of it.
    isAiming = aim;
    EventManager* bus = EventManager::instance.Get();
    if (!bus) return;
    if (aim) {
        bus->OnAim.Raise();
    } else {
        bus->OnHip.Raise();
    }
}

void VirtualAimButton::OnPointerUp(const platform::PointerEvent&) {
    // In toggle mode a release means nothing; in hold mode it counts only after a press.
    if (!holdToAim || !isAiming) return;
    isAiming = false;
    if (EventManager* bus = EventManager::instance.Get()) bus->OnHip.Raise();
}

void VirtualAimButton::Describe(platform::Fields& f) {
    f("isAiming", isAiming);
    f("holdToAim", holdToAim);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::VirtualAimButton)
