/*
 * Forwards each on-screen button's press, and the fire button's release too, to its own event on
 * the game's bus. The handlers share one helper that finds the bus and keep no state between
 * calls.
 */
#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "player/virtual_button_base.h"

namespace game {

namespace {
// Looks the bus up anew for each press; without one the callable is not run and the press is
// dropped, not queued.
template <class F>
void Raise(F&& raise) {
    if (EventManager* bus = EventManager::instance.Get()) raise(*bus);
}
}  // namespace

void VirtualFireButton::OnPointerDown(const platform::PointerEvent&) {
    Raise([](EventManager& bus) { bus.OnShootButtonDown.Raise(); });
}
// Raised without checking for an earlier press, so listeners can hear a release on its own.
void VirtualFireButton::OnPointerUp(const platform::PointerEvent&) {
    Raise([](EventManager& bus) { bus.OnShootButtonUp.Raise(); });
}
void VirtualReloadButton::OnPointerDown(const platform::PointerEvent&) {
    Raise([](EventManager& bus) { bus.OnReloadWeapon.Raise(); });
}
void VirtualJumpButton::OnPointerDown(const platform::PointerEvent&) {
    Raise([](EventManager& bus) { bus.OnJump.Raise(); });
}
void VirtualEnterCarButton::OnPointerDown(const platform::PointerEvent&) {
    Raise([](EventManager& bus) { bus.OnEnterCar.Raise(); });
}
void VirtualExitCarButton::OnPointerDown(const platform::PointerEvent&) {
    Raise([](EventManager& bus) { bus.OnExitCar.Raise(); });
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::VirtualFireButton)
GRIDLOCK_REGISTER_COMPONENT(game::VirtualReloadButton)
GRIDLOCK_REGISTER_COMPONENT(game::VirtualJumpButton)
GRIDLOCK_REGISTER_COMPONENT(game::VirtualEnterCarButton)
GRIDLOCK_REGISTER_COMPONENT(game::VirtualExitCarButton)
