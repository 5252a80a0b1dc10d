/*
 * Puts a copy of the item near its owner when SpawnCash is called, taken from the named pool when
 * that yields one and instantiated otherwise.
 */
#include "characters/drop_item.h"

#include "core/pool_manager.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void DropItem::SpawnCash() {
    if (!item) return;
    platform::Random& random = engine().random();
    // Separate statements fix which draw becomes x and which z, since C++ leaves the order of
    // argument evaluation open.
    const float u = random.Value();
    const float v = random.Value();
    const platform::Vector3 at = transform().position() + platform::Vector3(u, kDropHeight, v);
    const platform::Quaternion unrotated(1, 0, 0, 0);
    if (!poolName.empty()) {
        PoolManager* pools = PoolManager::instance.TryGet();
        // An unknown pool or a null result falls through to Instantiate.
        if (pools && pools->HasPool(poolName) && pools->GetObjectFromPool(poolName, at, unrotated)) return;
    }
    platform::Instantiate(item, at, unrotated);
}

void DropItem::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("item", item);
    f("poolName", poolName);
    f.op("SpawnCash", &DropItem::SpawnCash);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::DropItem)
