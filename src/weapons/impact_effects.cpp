#include "weapons/impact_effects.h"

#include "core/pool_manager.h"
#include "platform/math/rotation.h"
#include "platform/scene/game_object.h"

#include <cmath>

namespace game {

using platform::Vector3;

platform::Quaternion ImpactEffects::FacingAlong(const Vector3& normal) {
    // Straight up or down the world-up hint is useless; any up at right angles will do there.
    const Vector3 up = std::abs(normal.y) > 0.999f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    return platform::LookRotation(normal, up);
}

platform::GameObject* ImpactEffects::PlaceOnSurface(const char* poolName, const Vector3& point,
                                                    const Vector3& normal) {
    PoolManager* pools = PoolManager::instance.Get();
    if (!pools) return nullptr;
    platform::GameObject* effect = pools->GetObjectFromPool(poolName);
    if (!effect) return nullptr;
    effect->transform().SetPositionAndRotation(point + kSurfaceOffset * normal, FacingAlong(normal));
    return effect;
}

}  // namespace game
