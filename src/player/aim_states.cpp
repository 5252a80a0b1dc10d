/*
 * Gives the two look states their entry and exit work. Entering either one records the mode in the
 * manager and the animator, then subscribes to the single bus event that leads to the other state;
 * leaving drops that subscription.
 */
#include "player/aim_states.h"

#include "core/anim_params.h"
#include "core/event_manager.h"
#include "platform/anim/animator.h"
#include "player/aim_state_manager.h"

namespace game {

namespace {
void SetAiming(AimStateManager& m, bool aiming) {
    m.isAiming = aiming;
    if (platform::Animator* anim = m.anim.get()) anim->SetBool(anim_params::kAiming, aiming);
    // hipFov starts at 0, so it must be filled in before hip fire is first entered.
    m.currentFov = aiming ? m.aimFov : m.hipFov;
}
}  // namespace

void HipFireState::EnterState() {
    SetAiming(aim, false);
    if (EventManager* bus = EventManager::instance.Get()) bus->OnAim.Add(this, &HipFireState::OnAim);
}
void HipFireState::ExitState() {
    if (EventManager* bus = EventManager::instance.Get()) bus->OnAim.Remove(this, &HipFireState::OnAim);
}
void HipFireState::OnAim() {
    aim.SwitchState(*aim.Aim);
}

void AimState::EnterState() {
    SetAiming(aim, true);
    if (EventManager* bus = EventManager::instance.Get()) bus->OnHip.Add(this, &AimState::OnAim);
}
void AimState::ExitState() {
    if (EventManager* bus = EventManager::instance.Get()) bus->OnHip.Remove(this, &AimState::OnAim);
}
void AimState::OnAim() {
    aim.SwitchState(*aim.Hip);
}

}  // namespace game
