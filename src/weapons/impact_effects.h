#pragma once

#include "platform/math/types.h"

namespace platform {
class GameObject;
}

namespace game {

// Pooled effects placed where something was struck.
class ImpactEffects {
  public:
    // How far in front of the struck surface an effect sits, so a decal does not sink into it.
    static constexpr float kSurfaceOffset = 0.025f;

    // Takes an object from the named pool and puts it at point + kSurfaceOffset * normal, facing along the
    // normal (world up as up). nullptr, and nothing placed, when the pool gave nothing.
    static platform::GameObject* PlaceOnSurface(const char* poolName, const platform::Vector3& point,
                                                const platform::Vector3& normal);
    // The pose PlaceOnSurface gives.
    static platform::Quaternion FacingAlong(const platform::Vector3& normal);
};

}  // namespace game
