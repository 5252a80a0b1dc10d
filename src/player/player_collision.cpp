#include "player/player_collision.h"

#include "core/event_manager.h"
#include "core/pool_manager.h"
#include "core/tag_names.h"
#include "platform/physics/collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace game {

void PlayerCollision::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& touched = other.gameObject();
    // Both tests are made, in this order.
    if (touched.CompareTag(tag_names::kDestination)) {
        touched.SetActive(false);
        if (EventManager* bus = EventManager::instance.Get()) bus->OnPlayerReachedDestination.Raise();
    }
    if (touched.CompareTag(tag_names::kCash)) {
        // Pooled cash goes back to its pool to fall again; a copy made for this death alone is destroyed.
        PoolManager* pools = PoolManager::instance.TryGet();
        if (!pools || !pools->ReturnIfPooled(touched)) engine().Destroy(touched);
        // The cash store is up to date before anyone counts the pickup.
        if (EventManager* bus = EventManager::instance.Get()) {
            bus->OnAddCash.Raise(kCashPerPickup);
            bus->OnCashCollected.Raise();
        }
    }
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PlayerCollision)
