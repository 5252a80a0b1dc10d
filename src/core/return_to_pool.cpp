#include "core/return_to_pool.h"

#include "core/pool_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void ReturnToPool::OnDisable() {
    // At the scene's end everything is disabled on its way out; there is nothing to return to then.
    if (gameObject().destroyRequested()) return;
    if (PoolManager* pools = PoolManager::instance.TryGet())
        pools->ReturnObjectToPool(poolName, &gameObject());
}

void ReturnToPool::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("poolName", poolName);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ReturnToPool)
