#pragma once

#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace platform {

// Ray against a box collider's own object, in the box's frame, exactly (Bullet's general ray test misses
// large boxes from close by). Rays starting inside do not hit it. `direction` is unit length; on a hit `t`
// is the distance and `normal` the face's outward normal.
bool RayBox(const btCollisionObject& o, const btVector3& origin, const btVector3& direction,
            float maxDistance, float& t, btVector3& normal);

}  // namespace platform
