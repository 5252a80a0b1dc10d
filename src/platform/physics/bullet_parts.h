#pragma once

#include "platform/physics/collision_tag.h"
#include "platform/physics/island_solver.h"
#include "platform/physics/layer_table.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace platform {

// Rolling and spinning friction of jointed bodies (see PhysicsWorld::SetRollingFriction).
constexpr float kRollingFriction = 0.05f;

inline const CollisionTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const CollisionTag*>(o->getUserPointer()) : nullptr;
}

// Which pairs the broadphase keeps: only those that can make a contact or a trigger notification.
class PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const LayerTable& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Pairs(TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                     TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
    }
    bool Pairs(const CollisionTag* a, const CollisionTag* b) const {
        if (!a || !b) return false;
        if (a->mover && a->mover == b->mover) return false;
        if (!layers_.Collide(a->layer, b->layer)) return false;
        if (a->trigger || b->trigger) return a->moving() || b->moving();
        if (a->empty || b->empty) return false;
        return a->dynamic || b->dynamic;
    }

  private:
    const LayerTable& layers_;
};

// The Bullet objects behind one PhysicsWorld, in the order they must be made (and the reverse for freeing).
struct BulletParts {
    explicit BulletParts(const LayerTable& layers);
    ~BulletParts();
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<IslandSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;
};

}  // namespace platform
