#pragma once

#include "platform/physics/bullet_parts.h"
#include "platform/physics/kinematic_group.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;

// The nearest solid hit of a shape swept through the world by something that moves itself (a fast body, the
// capsule mover): skips what it moves with and layers it does not collide with. Triggers are collected on the
// way when a list is given, otherwise ignored. With `motion` set, surfaces the sweep leaves or slides along
// (normal not against the motion) are ignored, so a shape resting on a floor can still slide over it.
// Bodies given to IgnoreBodies (a ragdoll's other bones, which move with the swept one) are not hit either.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCallback(const CollisionTag& self, const LayerTable& layers, int layer,
                  std::vector<std::pair<Collider*, float>>* triggers, btVector3 motion = btVector3(0, 0, 0))
        : self_(self), layers_(layers), layer_(layer), triggers_(triggers), motion_(motion) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const CollisionTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag || tag->empty) return false;
        if (tag->mover && tag->mover == self_.mover) return false;
        if (tag == &self_) return false;
        if (ignored_ && tag->body &&
            std::find(ignored_->begin(), ignored_->end(), tag->body) != ignored_->end())
            return false;
        if (!layers_.Collide(layer_, tag->layer)) return false;
        if (tag->trigger && triggers_ == nullptr) return false;
        FreshenGroup(tag);
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const CollisionTag* tag = TagOf(r.m_hitCollisionObject);
        if (tag->trigger) {
            triggers_->emplace_back(tag->collider, r.m_hitFraction);
            return m_closestHitFraction;
        }
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!motion_.isZero() && n.dot(motion_) >= -1e-4f * motion_.length()) return m_closestHitFraction;
        if (r.m_hitFraction < closest) {
            closest = r.m_hitFraction;
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;
            object = r.m_hitCollisionObject;
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        }
        return m_closestHitFraction;
    }

    void IgnoreBodies(const std::vector<Rigidbody*>& bodies) { ignored_ = &bodies; }

    float closest = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
    int childIndex = -1;

  private:
    const CollisionTag& self_;
    const LayerTable& layers_;
    int layer_;
    std::vector<std::pair<Collider*, float>>* triggers_;
    btVector3 motion_;
    const std::vector<Rigidbody*>* ignored_ = nullptr;
};

}  // namespace platform
