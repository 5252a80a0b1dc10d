/*
 * Moves an officer between standing, patrolling, shooting and chasing, with the manager reference
 * as the states' shared ground. Timers and the patrol destination are set on entry and used up by
 * the frame steps, so a state entered again starts afresh. The alert flag carries the alarm: idle
 * and patrol turn it into shooting, and it is lowered when a chase ends or the shooting has no
 * living player left.
 */
#include "characters/cop_states.h"

#include "characters/alert_manager.h"
#include "characters/cop_state_manager.h"
#include "characters/health_manager.h"
#include "core/anim_params.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/player_health.h"

#include <glm/geometric.hpp>

namespace game {

using platform::Vector3;

namespace {

// Relies on the manager's Start, which starts the machine only when an AlertManager was found.
bool Alerted(const CopStateManager& cop) {
    return cop.alertManager->isAlert;
}
float SquaredDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = b - a;
    return glm::dot(d, d);
}
Vector3 Position(const CopStateManager& cop) {
    return cop.gameObject().transform().position();
}

}  // namespace

void CopIdle::EnterState() {
    cop.SetAnimBool(anim_params::kIdle, true);
    cop.SetAgentEnabled(false);
    timer = cop.idleTime;
}

void CopIdle::UpdateState() {
    timer -= platform::Time::deltaTime();
    // Without patrol points (reported on the first frame) the officer keeps standing at its post.
    if (timer < 0 && cop.hasPatrolPoints()) cop.SwitchState(*cop.Patrol);
    // Returning here keeps a raised alert from switching a dying officer out of death and into
    // shooting.
    if (cop.Dying()) return cop.SwitchState(*cop.Death);
    if (Alerted(cop)) cop.SwitchState(*cop.Shoot);
}

void CopIdle::ExitState() {
    cop.SetAnimBool(anim_params::kIdle, false);
}

void CopPatrol::EnterState() {
    cop.SetAnimBool(anim_params::kWalk, true);
    cop.SetAgentEnabled(true);
    const Vector3 here = Position(cop);
    if (!cop.hasPatrolPoints()) {
        // A patrol point destroyed since the first frame: nowhere to go, so the patrol ends where it began.
        destination = here;
    } else {
        // With points 3 m and 10 m away the test below is 9 < 100, so the walk goes to the second;
        // squares order the same way as distances.
        const Vector3 one = cop.patrolPoint1->transform().position();
        const Vector3 two = cop.patrolPoint2->transform().position();
        // The farther point; on a tie the first.
        destination = SquaredDistance(here, one) < SquaredDistance(here, two) ? two : one;
    }
    if (platform::NavMeshAgent* a = cop.agent.get()) {
        a->speed = cop.walkSpeed;
        a->SetDestination(destination);
    }
}

void CopPatrol::UpdateState() {
    distanceToDestination = SquaredDistance(Position(cop), destination);
    // Strictly less than 4: at 1.9 m the square is 3.61 and the officer idles, at exactly 2 m it
    // walks on.
    if (distanceToDestination < kArrivalSqr) cop.SwitchState(*cop.Idle);
    if (cop.Dying()) return cop.SwitchState(*cop.Death);
    if (Alerted(cop)) cop.SwitchState(*cop.Shoot);
}

void CopPatrol::ExitState() {
    cop.SetAnimBool(anim_params::kWalk, false);
}

void CopChase::EnterState() {
    cop.SetAnimBool(anim_params::kRun, true);
    cop.SetAgentEnabled(true);
    if (platform::NavMeshAgent* a = cop.agent.get()) a->speed = cop.runSpeed;
}

void CopChase::UpdateState() {
    if (platform::GameObject* player = cop.Player()) {
        const Vector3 target = player->transform().position();
        distanceToTarget = SquaredDistance(Position(cop), target);
        if (distanceToTarget < cop.shootRadius * cop.shootRadius) {
            cop.SwitchState(*cop.Shoot);
        } else if (distanceToTarget > cop.leaveAloneRadius * cop.leaveAloneRadius) {
            cop.SwitchState(*cop.Idle);
        } else if (platform::NavMeshAgent* a = cop.agent.get()) {
            a->SetDestination(target);
        }
    } else {
        // Nobody to run after (no player in the scene): given up, as beyond leaveAloneRadius.
        cop.SwitchState(*cop.Idle);
    }
    if (cop.Dying()) cop.SwitchState(*cop.Death);
}

// Lowering the alert here keeps idle from going straight back to shooting after a chase is given
// up. Shooting does not read the flag, so a chase that closes in still ends in fire.
void CopChase::ExitState() {
    cop.LowerAlert();
    cop.SetAnimBool(anim_params::kRun, false);
}

void CopShoot::EnterState() {
    cop.SetAnimBool(anim_params::kShoot, true);
    cop.SetAgentEnabled(false);
    timer = cop.shootDelay;
}

void CopShoot::UpdateState() {
    PlayerHealth* playerHealth = PlayerHealth::instance.Get();
    // Without a player nothing is fired or measured; the officer stands down as for a dead player (below).
    if (playerHealth) {
        cop.CountDownToShot(timer, *playerHealth);
        direction = cop.FaceHorizontally(playerHealth->gameObject().transform().position());
        // Height is left out here, unlike in the chase: with a chaseRadius of 10, an offset of 6
        // and 8 gives 100, which is not beyond, so shooting goes on.
        if (glm::dot(direction, direction) > cop.chaseRadius * cop.chaseRadius) cop.SwitchState(*cop.Chase);
    }
    if (cop.Dying()) return cop.SwitchState(*cop.Death);
    if (!playerHealth || playerHealth->isDead) {
        // This state's exit leaves the alert up, so it is lowered here; idle would otherwise start
        // shooting again on its next step.
        cop.LowerAlert();
        cop.SwitchState(*cop.Idle);
    }
}

void CopShoot::ExitState() {
    cop.SetAnimBool(anim_params::kShoot, false);
}

}  // namespace game
