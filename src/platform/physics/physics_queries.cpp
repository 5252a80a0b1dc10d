// Queries against the physics world and the capsule mover's sweeps. Queries see the world as of the last
// step, plus colliders added since and capsule movers' moves; trigger volumes are never seen.
#include "platform/physics/broadphase_walk.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/pair_probe.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_box.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_touch.h"
#include "platform/physics/sweep_callback.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// Answers rays, sphere casts and sphere overlaps over the Bullet world, and gives capsule movers
// their sweeps and push-out. World queries first bring a dirty structure up to date, then either
// walk the broadphase themselves (Raycast, OverlapInto) or pass a callback to Bullet (RaycastAll,
// SphereCast). Queryable screens an object before its shape is read, and ColliderOf turns the hit
// object and child index into a collider. Boxes in Raycast and the shapes SphereTouches knows are
// tested directly; the rest goes to Bullet. SweepMover and MoverPenetration go by the layer table
// instead of a mask and do no refresh of their own.
constexpr float kLongestQuery = 100000;  // metres; "infinite" rays are cut here

// Whether a query looks into the object at all. Every query asks this before Bullet reads the object's
// shape, so a kinematic group's bones are placed here, only when a query is about to meet them.
bool Queryable(const CollisionTag* tag, LayerMask mask) {
    if (!tag || tag->trigger || tag->empty) return false;
    // A body's children may sit on other layers; they are tested hit by hit.
    if (!tag->body && !tag->group && !mask.Contains(tag->layer)) return false;
    // Comes after the refusals, so objects turned away above cost no placing of bones. The first
    // query to reach a group after SyncGroups pays for all its children; later ones find stale
    // already cleared.
    FreshenGroup(tag);
    return true;
}

// For a convex child of a compound, Bullet hands over the child's index in m_triangleIndex. A hit
// without shape info, as on a lone convex shape, gives -1.
int ShapeIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Closest-hit ray that also remembers which collider was struck. Bullet offers a hit only if it is
// nearer than the one held, so the last collider stored belongs to the final m_closestHitFraction.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, const PhysicsWorld& w, LayerMask m)
        : ClosestRayResultCallback(from, to), world(w), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = world.ColliderOf(r.m_collisionObject, ShapeIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray at its present length, so a collider on
        // an unwanted layer does not hide a wanted one behind it.
        if (!c || !mask.Contains(c->layer())) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    LayerMask mask;
    Collider* collider = nullptr;
};

// Keeps all hits along the ray. The base callback leaves the closest fraction alone, so a near hit
// never cuts off farther ones.
struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, const PhysicsWorld& w, LayerMask m)
        : AllHitsRayResultCallback(from, to), world(w), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = world.ColliderOf(r.m_collisionObject, ShapeIndex(r.m_localShapeInfo));
        if (!c || !mask.Contains(c->layer())) return m_closestHitFraction;
        // Pushed just when the base class appends to its own arrays, so colliders[i] matches
        // m_hitPointWorld[i], m_hitNormalWorld[i] and m_hitFractions[i]. Storing one without the
        // other would shift all later hits in RaycastAll.
        colliders.push_back(c);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    LayerMask mask;
    std::vector<Collider*> colliders;
};

// The same filtering as ClosestRay, for a convex shape swept from one place to another.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, const PhysicsWorld& w, LayerMask m)
        : ClosestConvexResultCallback(from, to), world(w), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = world.ColliderOf(r.m_hitCollisionObject, ShapeIndex(r.m_localShapeInfo));
        // As with rays, a refused hit must not shorten the sweep.
        if (!c || !mask.Contains(c->layer())) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    LayerMask mask;
    Collider* collider = nullptr;
};

// Collects the colliders that touch the query object. A collider is added once per contact point,
// so `found` may hold duplicates; OverlapInto removes them.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& q, const PhysicsWorld& w, LayerMask m) : query(q), world(w), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (p.getDistance() > 0) return 0;  // Bullet also reports near misses
        // Bullet may pass the pair in either order. Whichever side is not the query object is the
        // one from the world, and its own index names the child that was hit.
        const bool first = w0->getCollisionObject() != &query;
        Collider* c = world.ColliderOf(first ? w0->getCollisionObject() : w1->getCollisionObject(),
                                       first ? index0 : index1);
        if (c && mask.Contains(c->layer())) found.push_back(c);
        return 0;
    }
    const btCollisionObject& query;
    const PhysicsWorld& world;
    LayerMask mask;
    std::vector<Collider*> found;
};

RaycastHit MakeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = FromBt(point);
    // A normal of almost no length is passed on as it is, since normalizing it would divide by
    // about zero.
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c ? c->attachedRigidbody() : nullptr;
    return hit;
}

}  // namespace

// Ray against a box collider's own object, in the box's frame. Rays starting inside do not hit it.
bool RayBox(const btCollisionObject& o, const btVector3& origin, const btVector3& direction,
            float maxDistance, float& t, btVector3& normal) {
    const btTransform& pose = o.getWorldTransform();
    const btVector3 from = pose.invXform(origin);
    // Only the rotation applies to a direction, and the transpose of a rotation is its inverse.
    // Lengths are kept, so t is in metres when the caller's direction has unit length.
    const btVector3 dir = pose.getBasis().transpose() * direction;
    // Bullet stores a box's half extents less the collision margin; this call adds the margin back
    // to give the full box.
    const btVector3 half = static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
    // Slab test: the ray is inside the box where its spans between the three pairs of faces
    // overlap. With half extents of 1, origin (-3, 0, 0) and direction +x, the x slab gives t0 = 2
    // and t1 = 4, so the ray enters at 2 with normal -x. With maxDistance 1.5, leave starts at
    // 1.5, enter passes it and the box is missed.
    float enter = -INFINITY, leave = maxDistance;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces would divide by about zero. It either runs outside
        // the slab and misses, or stays between the faces and this axis sets no limit.
        if (std::abs(dir[a]) < 1e-12f) {
            if (from[a] < -half[a] || from[a] > half[a]) return false;
            continue;
        }
        float t0 = (-half[a] - from[a]) / dir[a];
        float t1 = (half[a] - from[a]) / dir[a];
        // A negative direction meets the far face first, so the two are put in order.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // From inside the box, enter is negative: at the centre of a box with half extents of 1 it is
    // -1. The axis stays -1 if no direction component was large enough to divide by.
    if (axis < 0 || enter < 0 || enter > maxDistance) return false;
    btVector3 n(0, 0, 0);
    // The normal faces against the ray: moving towards +a, it comes in through the -a face.
    n[axis] = dir[axis] > 0 ? -1 : 1;
    normal = pose.getBasis() * n;
    t = enter;
    return true;
}

// Lends the world's shared BroadphaseWalk to one query for the length of a scope, so its storage
// is reused between queries. A query begun while another holds it, such as one nested in a walk,
// gets a walk of its own.
class PhysicsWorld::WalkLease {
  public:
    WalkLease(PhysicsWorld& world, btDbvtBroadphase& broadphase) : world_(world) {
        if (world.walkBusy_) {
            own_ = std::make_unique<BroadphaseWalk>(broadphase);
            walk_ = own_.get();
            return;
        }
        // The shared walk is made on first use, and again if it was built for a different
        // broadphase.
        if (!world.walk_ || &world.walk_->broadphase() != &broadphase)
            world.walk_ = std::make_unique<BroadphaseWalk>(broadphase);
        world.walkBusy_ = true;
        walk_ = world.walk_.get();
    }
    ~WalkLease() {
        // A lease with its own walk must leave the flag alone, as the outer query is still using
        // the shared one.
        if (!own_) world_.walkBusy_ = false;
    }
    WalkLease(const WalkLease&) = delete;
    WalkLease& operator=(const WalkLease&) = delete;
    BroadphaseWalk& operator*() { return *walk_; }

  private:
    PhysicsWorld& world_;
    std::unique_ptr<BroadphaseWalk> own_;
    BroadphaseWalk* walk_ = nullptr;
};

// Finds the nearest hit by walking the broadphase and shortening the ray at each success: the
// visitor returns the length still worth searching, so objects beyond the best hit can be skipped.
// `hit` may be null, and is left untouched on a miss.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask) {
    if (StructureDirty()) RefreshForQuery();
    const float length = glm::length(direction);
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative lengths.
    // The direction is normalized below, so its length has no effect on distances.
    if (length < 1e-8f || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin), dir = ToBt(direction / length);
    Collider* best = nullptr;
    btVector3 bestNormal(0, 0, 0);
    float bestDistance = reach;
    WalkLease lease(*this, *bt_->broadphase);
    BroadphaseWalk& walk = *lease;
    walk.Ray(from, dir, reach, [&](const btCollisionObject* o, float limit) -> float {
        const CollisionTag* tag = TagOf(o);
        if (!Queryable(tag, mask)) return limit;
        if (tag->collider && o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float t;
            btVector3 n;
            // A box at the same distance as the current best does not replace it.
            if (!RayBox(*o, from, dir, limit, t, n) || t >= limit) return limit;
            best = tag->collider;
            bestNormal = n;
            bestDistance = t;
            return t;
        }
        // Bullet gets only the part of the ray still open, so its fraction is of `limit`, not of
        // `reach`: with limit 8, a fraction of 0.25 is a hit at 2 metres.
        const btVector3 to = from + dir * limit;
        ClosestRay callback(from, to, *this, mask);
        btCollisionWorld::rayTestSingle(
            btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
            const_cast<btCollisionObject*>(o), o->getCollisionShape(), o->getWorldTransform(), callback);
        if (!callback.hasHit() || !callback.collider) return limit;
        best = callback.collider;
        bestNormal = callback.m_hitNormalWorld;
        bestDistance = callback.m_closestHitFraction * limit;
        return bestDistance;
    });
    if (!best) return false;
    if (hit) *hit = MakeHit(best, from + dir * bestDistance, bestNormal, bestDistance);
    return true;
}

// Returns the hits nearest first. They are not merged by collider, so a shape that reports several
// hits appears several times.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    if (StructureDirty()) RefreshForQuery();
    const float length = glm::length(direction);
    if (length < 1e-8f || !(maxDistance > 0)) return hits;
    const float reach = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * reach);
    AllRay callback(from, to, *this, mask);
    bt_->world->rayTest(from, to, callback);
    for (size_t i = 0; i < callback.colliders.size(); ++i) {
        const int k = static_cast<int>(i);
        hits.push_back(MakeHit(callback.colliders[i], callback.m_hitPointWorld[k],
                               callback.m_hitNormalWorld[k], callback.m_hitFractions[k] * reach));
    }
    // Bullet reports hits in the order it visits objects, not by distance. The stable sort keeps
    // that order among equal distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Sweeps a sphere and reports the first hit. The distance is how far the centre travels before
// contact, not the distance to the contact point: a fraction of 0.3 over a reach of 10 gives 3.
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, LayerMask mask) {
    if (StructureDirty()) RefreshForQuery();
    const float length = glm::length(direction);
    if (length < 1e-8f || !(maxDistance > 0) || !(radius > 0)) return false;
    const float reach = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * reach);
    btSphereShape sphere(radius);
    ClosestSweep callback(from, to, *this, mask);
    bt_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), callback, 0);
    if (!callback.hasHit() || !callback.collider) return false;
    if (hit) {
        *hit = MakeHit(callback.collider, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                       callback.m_closestHitFraction * reach);
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
    std::vector<Collider*> found;
    OverlapInto(center, radius, mask, found);
    return found;
}

// Replaces the contents of `found` with the colliders touching the sphere, without duplicates and
// in order of id_. An empty or NaN radius gives an empty list.
void PhysicsWorld::OverlapInto(const Vector3& center, float radius, LayerMask mask,
                               std::vector<Collider*>& found) {
    found.clear();
    if (StructureDirty()) RefreshForQuery();
    if (!(radius > 0)) return;
    const btVector3 c = ToBt(center);
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    WalkLease lease(*this, *bt_->broadphase);
    BroadphaseWalk& walk = *lease;
    walk.Box(c - btVector3(radius, radius, radius), c + btVector3(radius, radius, radius),
             [&](const btCollisionObject* o) {
                 const CollisionTag* tag = TagOf(o);
                 if (!Queryable(tag, mask)) return;
                 const btCollisionShape* shape = o->getCollisionShape();
                 if (tag->collider) {
                     // SphereTouches answers 1 or more for a touch, 0 for a clear miss and a
                     // negative number when it has no exact test for the shape. Only the negative
                     // answer falls through to Bullet.
                     if (const int touch = SphereTouches(*shape, o->getWorldTransform(), c, radius);
                         touch >= 0) {
                         if (touch) found.push_back(tag->collider);
                         return;
                     }
                 } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
                     // A body's colliders: the same exact tests per child, so a crowd of ragdoll bones stays
                     // cheap.
                     const auto* compound = static_cast<const btCompoundShape*>(shape);
                     // Marks where this body's finds begin. With 3 colliders already found and two
                     // children added, a third child without an exact test cuts the list back to
                     // 3, and Bullet then tests the whole body afresh.
                     const size_t before = found.size();
                     bool exact = true;
                     for (int i = 0; i < compound->getNumChildShapes() && exact; ++i) {
                         const btTransform child = o->getWorldTransform() * compound->getChildTransform(i);
                         const int touch = SphereTouches(*compound->getChildShape(i), child, c, radius);
                         if (touch < 0) exact = false;
                         if (touch > 0) {
                             if (Collider* hit = ColliderOf(o, i)) found.push_back(hit);
                         }
                     }
                     if (exact) return;
                     found.resize(before);  // a child without an exact test: ask Bullet about the whole body
                 }
                 Overlaps callback(query, *this, mask);
                 PairProbe(*bt_->world).Test(query, *o, callback);
                 found.insert(found.end(), callback.found.begin(), callback.found.end());
             });
    // unique removes only neighbours, so the sort has to come first. Ordering by id_ also keeps
    // the result independent of the order of the walk.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

// Runs the full overlap into a scratch list kept by the world, which saves an allocation per call.
bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, LayerMask mask) {
    OverlapInto(center, radius, mask, overlapScratch_);
    return !overlapScratch_.empty();
}

// Tests one collider at its present transform instead of where the last step left its object. It
// applies no layer or trigger filter, and a collider without a shape touches nothing.
bool PhysicsWorld::ColliderTouchesSphere(const Collider& collider, const Vector3& center, float radius) {
    if (!collider.shape_ || !(radius > 0)) return false;
    const btTransform pose = ColliderWorldTransform(collider);
    const btVector3 c = ToBt(center);
    if (const int touch = SphereTouches(*collider.shape_, pose, c, radius); touch >= 0) return touch > 0;
    // Other shapes (meshes) through Bullet's contact test between two stand-alone objects.
    btSphereShape sphere(radius);
    btCollisionObject query, shape;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    shape.setCollisionShape(collider.shape_.get());
    shape.setWorldTransform(pose);
    struct Touch : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (p.getDistance() <= 0) touched = true;
            return 0;
        }
        bool touched = false;
    } callback;
    bt_->world->contactPairTest(&query, &shape, callback);
    return callback.touched;
}

// Sweeps the mover's shape and returns the blocking hit, with `fraction` as the share of the way
// from `from` to `to`. A default SweepHit comes back if the mover has no tag or nothing is in the
// way.
PhysicsWorld::SweepHit PhysicsWorld::SweepMover(const CharacterController& mover, const btConvexShape& shape,
                                                const btTransform& from, const btTransform& to) {
    SweepHit result;
    if (!mover.tag_) return result;
    SweepCallback callback(*mover.tag_, layers_, mover.layer(), nullptr, to.getOrigin() - from.getOrigin());
    bt_->world->convexSweepTest(&shape, from, to, callback, 0);
    if (!callback.object) return result;
    result.fraction = callback.closest;
    result.normal = FromBt(callback.normal.fuzzyZero() ? callback.normal : callback.normal.normalized());
    result.point = FromBt(callback.point);
    result.collider = ColliderOf(callback.object, callback.childIndex);
    return result;
}

// Gives the push that undoes the single deepest contact, not the sum of all of them, so a mover
// wedged between several objects may need more than one call. Without an object, pushOut is left
// as it was; with no contact it is set to zero.
bool PhysicsWorld::MoverPenetration(const CharacterController& mover, Vector3& pushOut) {
    if (!mover.object_) return false;
    struct Depths : btCollisionWorld::ContactResultCallback {
        Depths(const CharacterController& m, const LayerTable& l) : mover(m), layers(l) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const CollisionTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            // The mover's own object carries its address in the tag, which keeps it from being
            // pushed out of itself.
            if (!tag || tag->trigger || tag->empty || tag->mover == &mover ||
                !layers.Collide(mover.layer(), tag->layer))
                return false;
            // The contact test that follows reads the group's child transforms, so the bones have
            // to be in place by now.
            FreshenGroup(tag);
            return true;
        }
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (p.getDistance() >= 0) return 0;
            // The normal points from the second object to the first.
            const btVector3 n =
                w0->getCollisionObject() == mover.object_.get() ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            // Distance is negative while overlapping, so -0.05 becomes a push of 0.05 metres along
            // n, away from the other object.
            const btVector3 push = n * -p.getDistance();
            if (push.length2() > deepest.length2()) deepest = push;
            return 0;
        }
        const CharacterController& mover;
        const LayerTable& layers;
        btVector3 deepest{0, 0, 0};
    };
    Depths callback(mover, layers_);
    PairProbe(*bt_->world).TestAround(*mover.object_, callback);
    pushOut = FromBt(callback.deepest);
    return !callback.deepest.fuzzyZero();
}

// Writes the mover's new place into Bullet at once, so queries made before the next step find it
// there.
void PhysicsWorld::MoverMoved(CharacterController& mover) {
    if (!mover.object_) return;
    mover.object_->setWorldTransform(ColliderWorldTransform(mover));
    mover.syncedWorld_ = mover.transform().localToWorld();
    // The broadphase holds its own copy of the bounds. Without this update, walks would look for
    // the mover at its old place.
    bt_->world->updateSingleAabb(mover.object_.get());
}

}  // namespace platform
