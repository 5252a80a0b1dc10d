/*
 * Finds the contacts between two Bullet objects on demand and passes each point straight to a
 * callback. TestAround takes candidates from the broadphase and gives each accepted one to Test,
 * which wraps both objects and starts Descend. Descend opens compounds until both sides are plain
 * shapes, then runs an algorithm borrowed from the world's dispatcher. One ForwardedResult serves
 * the whole descent, and its current wrappers and indices are what a contact is reported with, so
 * each level sets them before going deeper and puts the wrapper back afterwards.
 */
#include "platform/physics/pair_probe.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace platform {
namespace {

// Hands each contact point to a world query callback, as Bullet's own one-off tests do: the point's A side
// is the side its manifold has first, and the callback hears the wrappers in that order.
class ForwardedResult : public btManifoldResult {
  public:
    ForwardedResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                    btCollisionWorld::ContactResultCallback& callback)
        : btManifoldResult(a, b), callback_(callback) {
        // Descend reads this threshold back, both to widen child bounds and to choose the kind of
        // algorithm.
        m_closestPointDistanceThreshold = callback.m_closestDistanceThreshold;
    }

    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        // The manifold can list the objects the other way round from this result. That happens
        // when only b is a compound: Descend passes b's child first while the result still has a
        // first.
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* first = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* second = swapped ? m_body0Wrap : m_body1Wrap;
        // Depth is negative when the shapes overlap: a point on B at height 1, normal straight up
        // and depth -0.2 put the point on A at height 0.8.
        const btVector3 pointOnA = pointOnB + normalOnB * depth;
        btManifoldPoint p(first->getCollisionObject()->getWorldTransform().invXform(pointOnA),
                          second->getCollisionObject()->getWorldTransform().invXform(pointOnB), normalOnB,
                          depth);
        p.m_positionWorldOnA = pointOnA;
        p.m_positionWorldOnB = pointOnB;
        p.m_partId0 = swapped ? m_partId1 : m_partId0;
        p.m_partId1 = swapped ? m_partId0 : m_partId1;
        p.m_index0 = swapped ? m_index1 : m_index0;
        p.m_index1 = swapped ? m_index0 : m_index1;
        callback_.addSingleResult(p, first, p.m_partId0, p.m_index0, second, p.m_partId1, p.m_index1);
    }

  private:
    btCollisionWorld::ContactResultCallback& callback_;
};

}  // namespace

// The wrappers live on this stack frame and the result points at them, so neither may be kept past
// the call. needsCollision is not asked here; TestAround does that before calling.
void PairProbe::Test(const btCollisionObject& a, const btCollisionObject& b,
                     btCollisionWorld::ContactResultCallback& callback) {
    const btCollisionObjectWrapper wrapA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    ForwardedResult result(&wrapA, &wrapB, callback);
    Descend(wrapA, wrapB, result, false);
}

void PairProbe::TestAround(const btCollisionObject& object,
                           btCollisionWorld::ContactResultCallback& callback) {
    struct Near : btBroadphaseAabbCallback {
        Near(PairProbe& p, const btCollisionObject& o, btCollisionWorld::ContactResultCallback& c)
            : probe(p), self(o), callback(c) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != &self && callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                probe.Test(self, *other, callback);
            return true;
        }
        PairProbe& probe;
        const btCollisionObject& self;
        btCollisionWorld::ContactResultCallback& callback;
    } near(*this, object, callback);
    btVector3 min, max;
    // The bounds come from the object's present transform, while the other objects are found by
    // the bounds the broadphase holds for them.
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    world_.getBroadphase()->aabbTest(min, max, near);
}

// A pair of plain shapes gets the algorithm Bullet would use (a compound's child pairs are tested for
// contact points, a top-level pair for closest points); a compound side is opened and each child whose
// bounds meet the other side is tested in its place, reporting its index.
void PairProbe::Descend(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                        btManifoldResult& result, bool child) {
    btDispatcher& dispatcher = *world_.getDispatcher();
    const float threshold = result.m_closestPointDistanceThreshold;
    const bool aWhole = a.getCollisionShape()->isCompound();
    if (!aWhole && !b.getCollisionShape()->isCompound()) {
        const auto query =
            child && threshold <= 0 ? BT_CONTACT_POINT_ALGORITHMS : BT_CLOSEST_POINT_ALGORITHMS;
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, query);
        if (!algorithm) return;
        algorithm->processCollision(&a, &b, world_.getDispatchInfo(), &result);
        // The algorithm was built in memory owned by the dispatcher, so it is destroyed by hand
        // first, and only then is its memory handed back.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return;
    }
    // With two compounds, a is opened first and the recursion then opens b for each child of a: 3
    // children against 4 give at most 12 plain pairs.
    const btCollisionObjectWrapper& whole = aWhole ? a : b;
    const btCollisionObjectWrapper& other = aWhole ? b : a;
    const auto& compound = static_cast<const btCompoundShape&>(*whole.getCollisionShape());
    btVector3 otherMin, otherMax;
    other.getCollisionShape()->getAabb(other.getWorldTransform(), otherMin, otherMax);
    // With a threshold of 0.1, a child box ending at x = 1 still meets a box starting at 1.05, so
    // near pairs are not dropped early.
    const btVector3 reach(threshold, threshold, threshold);
    // Decided by collision object, not by argument position, since the recursion may pass the
    // sides in reverse. Child wrappers keep their parent's object, so this also holds for nested
    // compounds.
    const bool first = result.getBody0Internal() == whole.getCollisionObject();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* shape = compound.getChildShape(i);
        const btTransform placed = whole.getWorldTransform() * compound.getChildTransform(i);
        btVector3 min, max;
        shape->getAabb(placed, min, max);
        if (!TestAabbAgainstAabb2(min - reach, max + reach, otherMin, otherMax)) continue;
        const btCollisionObjectWrapper part(&whole, shape, whole.getCollisionObject(), placed, -1, i);
        // The part wrapper dies with this loop pass, so the earlier wrapper is remembered and
        // restored below. The shape index is not restored; the next child overwrites it, and in
        // nested compounds the inner index replaces the outer.
        const btCollisionObjectWrapper* kept = first ? result.getBody0Wrap() : result.getBody1Wrap();
        if (first) {
            result.setBody0Wrap(&part);
            result.setShapeIdentifiersA(-1, i);
        } else {
            result.setBody1Wrap(&part);
            result.setShapeIdentifiersB(-1, i);
        }
        Descend(part, other, result, true);
        if (first) {
            result.setBody0Wrap(kept);
        } else {
            result.setBody1Wrap(kept);
        }
    }
}

}  // namespace platform
