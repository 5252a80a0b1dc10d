/*
 * Casts one wheel's ray and reports the nearest thing the car may stand on. The callback filters
 * candidates as the broadphase offers them, measuring boxes itself and leaving other shapes to
 * Bullet. The ray therefore ends with up to two candidates, and castRay keeps the one with the
 * smaller fraction of the ray's length.
 */
#include "platform/vehicle/wheel_raycaster.h"

#include "platform/physics/bullet_parts.h"
#include "platform/physics/collider.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/ray_box.h"

#include <limits>

namespace platform {
namespace {

// Bullet's nearest hit, except that static boxes (the ground, kerbs, ramps) are tested exactly while the
// broadphase offers them: Bullet's own ray test misses a large box from close by.
class WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    // The two points must differ, since the direction is divided by the length; castRay turns away
    // shorter rays first. length_ is declared before direction_ and so is ready when direction_
    // needs it.
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis,
                     const LayerTable& layers)
        : ClosestRayResultCallback(from, to),
          chassis_(chassis),
          own_(TagOf(&chassis)),
          layers_(layers),
          length_((to - from).length()),
          direction_((to - from) / length_) {}

    // Returning true passes the object on to Bullet's own ray test. The box results are gathered
    // here as a side effect of a const override, which is why those members are mutable.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &chassis_) return false;
        const CollisionTag* tag = TagOf(object);
        if (!tag || tag->trigger || tag->empty) return false;
        // Two objects without a mover would compare equal, so a null mover must not count as a
        // match.
        if (own_ && tag->mover && tag->mover == own_->mover) return false;
        if (tag->collider && tag->collider->isMover()) return false;
        if (own_ && !layers_.Collide(own_->layer, tag->layer)) return false;
        FreshenGroup(tag);
        if (tag->collider && object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float t;
            btVector3 n;
            // Candidates need not arrive nearest first, so a farther box must not replace a closer
            // one.
            if (RayBox(*object, m_rayFromWorld, direction_, length_, t, n) && t < boxDistance_) {
                boxDistance_ = t;
                boxNormal_ = n;
                box_ = object;
            }
            // Also false for a box the ray missed, so that Bullet does not test it a second time.
            return false;
        }
        return true;
    }

    const btCollisionObject* box() const { return box_; }
    // Puts the distance on the same 0..1 scale as Bullet's fraction: 0.3 along a 0.6 ray is 0.5.
    // Meaningful only when box() is set, as the distance is infinite until then.
    float boxFraction() const { return boxDistance_ / length_; }
    const btVector3& boxNormal() const { return boxNormal_; }

  private:
    const btCollisionObject& chassis_;
    const CollisionTag* own_;
    const LayerTable& layers_;
    float length_;
    btVector3 direction_;
    mutable float boxDistance_ = std::numeric_limits<float>::infinity();
    mutable btVector3 boxNormal_{0, 1, 0};
    mutable const btCollisionObject* box_ = nullptr;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    if ((to - from).length2() < 1e-12f) return nullptr;
    WheelRayCallback ray(from, to, chassis_, layers_);
    world_.rayTest(from, to, ray);
    const btCollisionObject* hit = nullptr;
    if (ray.hasHit()) {
        hit = ray.m_collisionObject;
        result.m_distFraction = ray.m_closestHitFraction;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    }
    // The fraction in result belongs to this ray only if Bullet hit something, so the missing hit
    // is checked before comparing.
    if (ray.box() && (!hit || ray.boxFraction() < result.m_distFraction)) {
        hit = ray.box();
        result.m_distFraction = ray.boxFraction();
        result.m_hitNormalInWorld = ray.boxNormal();
    }
    if (!hit) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, result.m_distFraction);
    // Bullet only asks whether something was hit; the wheels always push against the fixed world.
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace platform
