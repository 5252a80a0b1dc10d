/*
 * Turns the first entry of the tagged car into two signals: the event on the bus, then the win on
 * the running level.
 */
#include "missions/return_car_destination.h"

#include "core/event_manager.h"
#include "core/tag_names.h"
#include "missions/level_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void ReturnCarDestination::OnTriggerEnter(platform::Collider& other) {
    if (levelComplete || !other.gameObject().CompareTag(tag_names::kCarToReturn)) return;
    // Set before either call, so that another entry arriving while their handlers run is already
    // ignored. Each receiver is optional, and a missing one does not hold back the other.
    levelComplete = true;
    if (EventManager* bus = EventManager::instance.Get()) bus->OnPlayerReachedDestination.Raise();
    if (LevelManager* level = LevelManager::instance.Get()) level->OnLevelComplete();
}

void ReturnCarDestination::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("levelComplete", levelComplete);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ReturnCarDestination)
