#include "characters/enemy_states.h"

#include "characters/enemy_state_manager.h"
#include "core/anim_params.h"
#include "core/event_manager.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "player/player_health.h"

#include <glm/geometric.hpp>

namespace game {

using platform::Vector3;

namespace {

float SquaredLength(const Vector3& v) {
    return glm::dot(v, v);
}

}  // namespace

void EnemyChaseState::EnterState() {
    enemy.SetAnimBool(anim_params::kRun, true);
    enemy.SetAgentEnabled(true);
}

void EnemyChaseState::UpdateState() {
    // With no player in the scene there is nothing to run at: the enemy keeps its last destination.
    if (platform::GameObject* target = enemy.ChooseTarget()) {
        const Vector3 at = target->transform().position();
        distanceToTarget = SquaredLength(at - enemy.gameObject().transform().position());
        if (distanceToTarget < enemy.shootRadius * enemy.shootRadius) {
            enemy.SwitchState(*enemy.Shoot);
        } else if (platform::NavMeshAgent* a = enemy.agent.get()) {
            a->SetDestination(at);
        }
    }
    if (enemy.Dying()) enemy.SwitchState(*enemy.Death);
}

void EnemyChaseState::ExitState() {
    enemy.LowerAlert();
    enemy.SetAnimBool(anim_params::kRun, false);
}

void EnemyShootState::EnterState() {
    enemy.SetAnimBool(anim_params::kShoot, true);
    enemy.SetAgentEnabled(false);
    timer = enemy.shootDelay;
}

void EnemyShootState::UpdateState() {
    PlayerHealth* player = PlayerHealth::instance.Get();
    // A dead player freezes the enemy where it stands: no shot, no turn, no switch, not even the death test.
    if (player && player->isDead) return;
    platform::GameObject* target = enemy.ChooseTarget();
    // Without a player there is nobody to hurt and nothing to face; the enemy can still die.
    if (player) enemy.CountDownToShot(timer, *player);
    if (target) {
        direction = enemy.FaceHorizontally(target->transform().position());
        if (SquaredLength(direction) > enemy.chaseRadius * enemy.chaseRadius) enemy.SwitchState(*enemy.Chase);
    }
    if (enemy.Dying()) enemy.SwitchState(*enemy.Death);
}

void EnemyShootState::ExitState() {
    enemy.SetAnimBool(anim_params::kShoot, false);
}

void EnemyDeathState::EnterState() {
    if (reported) return;
    reported = true;
    if (EventManager* bus = EventManager::instance.Get()) bus->OnTargetDied.Raise();
}

}  // namespace game
