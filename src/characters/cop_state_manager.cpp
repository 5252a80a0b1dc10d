#include "characters/cop_state_manager.h"

#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/player_health.h"

namespace game {

void CopStateManager::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(
        *this, {anim_params::kIdle, anim_params::kWalk, anim_params::kRun, anim_params::kShoot}, errors);
}

void CopStateManager::Describe(platform::Fields& f) {
    ArmedCharacter::Describe(f);
    f("walkSpeed", walkSpeed);
    f("runSpeed", runSpeed);
    f("leaveAloneRadius", leaveAloneRadius);
    f("idleTime", idleTime);
    f("patrolPoint1", patrolPoint1);
    f("patrolPoint2", patrolPoint2);
}

void CopStateManager::Start() {
    TakeCollaborators();
    if (platform::NavMeshAgent* a = agent.get()) a->speed = walkSpeed;
    TakePatrolPoints();
    Idle = std::make_unique<CopIdle>(*this);
    Patrol = std::make_unique<CopPatrol>(*this);
    Chase = std::make_unique<CopChase>(*this);
    Shoot = std::make_unique<CopShoot>(*this);
    Death = std::make_unique<CopDeath>(*this);

    // Health and alert are read every frame step; without them there is no officer to run.
    if (!health || !alertManager) {
        platform::Log::Error(
            "{}: CopStateManager needs a HealthManager and an AlertManager on the object; "
            "the officer does nothing",
            gameObject().Path());
        return;
    }
    StartMachine(*Idle);
}

void CopStateManager::TakePatrolPoints() {
    // The post's layout: children 1 and 2 of the officer's parent. An officer placed anywhere else gets
    // no patrol points and stands at its post (its idle never turns into a patrol).
    const platform::GameObject* post = gameObject().parent();
    platform::GameObject* one = post ? post->GetChild(1) : nullptr;
    platform::GameObject* two = post ? post->GetChild(2) : nullptr;
    patrolPoint1 = one;
    patrolPoint2 = two;
    if (!one || !two) {
        platform::Log::Error(
            "{}: CopStateManager needs a parent whose children 1 and 2 are the patrol points "
            "({}); the officer will not patrol",
            gameObject().Path(),
            post ? "the parent has " + std::to_string(post->children().size()) + " children"
                 : "it has no parent");
    }
}

platform::GameObject* CopStateManager::Player() const {
    PlayerHealth* player = PlayerHealth::instance.Get();
    return player ? &player->gameObject() : nullptr;
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::CopStateManager)
