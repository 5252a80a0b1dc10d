#include "characters/civilian_states.h"

#include "characters/civilian_state_manager.h"
#include "core/anim_params.h"
#include "platform/time/time.h"

namespace game {

namespace {
// The death test every living state makes; true when the step must end here.
bool DiedNow(CivilianStateManager& c) {
    if (c.health() > 0) return false;
    c.SwitchState(*c.Death);
    return true;
}
}  // namespace

void CivilianIdleState::EnterState() {
    civilian.SetAnimBool(anim_params::kIdle, true);
    civilian.SetAgentEnabled(false);
    timer = civilian.idleTime;
}
void CivilianIdleState::UpdateState() {
    timer -= platform::Time::deltaTime();
    // The switch to walk does not end the step: an alarm in the same frame starts the flight straight from
    // the walk that has just begun (its search already made).
    if (timer < 0) civilian.SwitchState(*civilian.Walk);
    if (DiedNow(civilian)) return;
    if (civilian.isAlert()) civilian.SwitchState(*civilian.Run);
}
void CivilianIdleState::ExitState() {
    civilian.SetAnimBool(anim_params::kIdle, false);
}

void CivilianWalkState::EnterState() {
    civilian.SetAnimBool(anim_params::kWalk, true);
    civilian.SetAgentEnabled(true);
    civilian.SetAgentSpeed(civilian.walkSpeed);
    civilian.GetRandomLocation(civilian.wanderRadius);
}
void CivilianWalkState::UpdateState() {
    if (civilian.HasArrived()) civilian.GetRandomLocation(civilian.wanderRadius);
    if (DiedNow(civilian)) return;
    if (civilian.isAlert()) civilian.SwitchState(*civilian.Run);
}
void CivilianWalkState::ExitState() {
    civilian.SetAnimBool(anim_params::kWalk, false);
}

void CivilianRunState::EnterState() {
    timer = civilian.alertTime;
    civilian.SetAnimBool(anim_params::kRun, true);
    civilian.SetAgentEnabled(true);
    civilian.SetAgentSpeed(civilian.runSpeed);
    civilian.GetRandomLocation(civilian.fleeRadius);
}
void CivilianRunState::UpdateState() {
    // The flight does not steer away from the danger: its points are random around the civilian.
    if (civilian.HasArrived()) civilian.GetRandomLocation(civilian.wanderRadius);
    if (DiedNow(civilian)) return;
    timer -= platform::Time::deltaTime();
    if (timer < 0) civilian.SwitchState(*civilian.Walk);
}
void CivilianRunState::ExitState() {
    civilian.SetAnimBool(anim_params::kRun, false);
    civilian.LowerAlert();
}

}  // namespace game
