#include "missions/reach_destination_level_manager.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/game_object.h"

namespace game {

bool ReachDestinationLevelManager::HasMarkers() const {
    return !destinations.empty();
}

void ReachDestinationLevelManager::Initialize() {
    LevelManager::Initialize();
    if (!HasMarkers())
        platform::Log::Error("ReachDestinationLevelManager on {}: the level has no destinations to reach",
                             gameObject().Path());
}

void ReachDestinationLevelManager::OnDestinationReached() {
    // Without markers every count is "past the last one"; a stray destination elsewhere must not win it.
    if (HasMarkers() && currentDestination >= static_cast<int>(destinations.size())) OnLevelComplete();
    LevelManager::OnDestinationReached();
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ReachDestinationLevelManager)
