/*
 * Adds a start placement and an exit from the car to the base level's course.
 */
#include "missions/return_car_level_manager.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void ReturnCarLevelManager::Initialize() {
    LevelManager::Initialize();
    if (!playerStartPos) {
        ReportContentError("ReturnCarLevelManager",
                           "the level has no playerStartPos; the player stays where it is");
        return;
    }
    // The name here means this class's own field, which hides the base's.
    PlacePlayerAt(playerStartPos.get());
}

void ReturnCarLevelManager::OnLevelComplete() {
    // Has to be asked before the base call ends the level; a repeated win, or one after a loss,
    // must not run ExitCar.
    if (ended()) return;
    LevelManager::OnLevelComplete();
    ExitCar();
}

void ReturnCarLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("playerStartPos", playerStartPos);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ReturnCarLevelManager)
