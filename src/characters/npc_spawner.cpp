#include "characters/npc_spawner.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void NPCSpawner::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::NPCSpawner)
