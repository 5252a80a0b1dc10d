#pragma once

#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/layer_mask.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

class Collider;

// Queries and settings of the current engine's physics world (see PhysicsWorld). Trigger volumes are never
// seen by a query. The default mask is every layer but "Ignore Raycast" (layer 2).
class Physics {
  public:
    static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        LayerMask mask = kDefaultRaycastLayers) {
        return Raycast(origin, direction, nullptr, maxDistance, mask);
    }
    // Nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              LayerMask mask = kDefaultRaycastLayers);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                           float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers);
    // Each collider once, in registration order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::Everything());
    static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = kDefaultRaycastLayers);
    // Brings the world in line with transforms moved since the last step (queries do not look by themselves).
    static void SyncTransforms();
    // Fixed steps the world has taken: simulated bodies move only at a step.
    static uint64_t stepCount();
};

}  // namespace platform
