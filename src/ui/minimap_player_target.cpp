/*
 * Gives the mini-map on the same object its target once, at start; if there is no player by then,
 * the map is left without one.
 */
#include "ui/minimap_player_target.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/minimap.h"
#include "player/player_health.h"

namespace game {

void MinimapPlayerTarget::Start() {
    platform::Minimap* minimap = gameObject().GetComponent<platform::Minimap>();
    if (!minimap || minimap->target) return;
    if (PlayerHealth* player = PlayerHealth::instance.TryGet()) minimap->SetTarget(&player->gameObject());
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::MinimapPlayerTarget)
