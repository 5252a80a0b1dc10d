/*
 * Raises OnTargetDied on the event bus when HealthManager finds this component on a dying
 * character; without a bus the death goes unreported.
 */
#include "characters/target_character.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void TargetCharacter::Die() {
    if (EventManager* bus = EventManager::instance.Get()) bus->OnTargetDied.Raise();
}

void TargetCharacter::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f.op("Die", &TargetCharacter::Die);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TargetCharacter)
