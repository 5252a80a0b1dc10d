#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace platform {

// 1 when a sphere at `c` with `radius` touches the shape at `pose`, 0 when not, -1 for shapes without an
// exact test here (they go through the general contact test).
inline int SphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& c,
                         btScalar radius) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 local = pose.invXform(c);
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            btVector3 nearest = local;
            nearest.setMax(-half);
            nearest.setMin(half);
            return (nearest - local).length2() <= radius * radius ? 1 : 0;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return (pose.getOrigin() - c).length2() <= reach * reach ? 1 : 0;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The distance from the centre to the capsule's core segment.
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 local = pose.invXform(c);
            btVector3 nearest(0, 0, 0);
            const int up = capsule.getUpAxis();
            const btScalar half = capsule.getHalfHeight();
            nearest[up] = std::clamp(local[up], -half, half);
            const btScalar reach = radius + capsule.getRadius();
            return (local - nearest).length2() <= reach * reach ? 1 : 0;
        }
        default:
            return -1;
    }
}

}  // namespace platform
