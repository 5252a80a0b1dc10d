#include "characters/enemy_state_manager.h"

#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "core/player_car_source.h"
#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/player_health.h"

namespace game {

void EnemyStateManager::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(*this, {anim_params::kRun, anim_params::kShoot}, errors);
}

void EnemyStateManager::Describe(platform::Fields& f) {
    ArmedCharacter::Describe(f);
    f("target", target);
}

void EnemyStateManager::Start() {
    TakeCollaborators();
    Chase = std::make_unique<EnemyChaseState>(*this);
    Shoot = std::make_unique<EnemyShootState>(*this);
    Death = std::make_unique<EnemyDeathState>(*this);

    // Health is read every frame step; without it the enemy could never die, so it does not run at all.
    if (!health) {
        platform::Log::Error(
            "{}: EnemyStateManager needs a HealthManager on the object; the enemy does nothing",
            gameObject().Path());
        return;
    }
    StartMachine(*Chase);
}

platform::GameObject* EnemyStateManager::ChooseTarget() {
    // A scene without a controller switch has no cars to drive: TryGet keeps such scenes (the labs) quiet.
    const PlayerCarSource* seat = PlayerCarSource::source.TryGet();
    if (platform::GameObject* car = seat ? seat->PlayerCar() : nullptr) {
        target = car;
    } else {
        // The player's object, also while it is inactive.
        PlayerHealth* player = PlayerHealth::instance.Get();
        target = player ? &player->gameObject() : nullptr;
    }
    return target.get();
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::EnemyStateManager)
