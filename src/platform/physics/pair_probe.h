#pragma once

#include <btBulletCollisionCommon.h>

namespace platform {

// One-off contact tests between Bullet objects, answered as the world's contactPairTest and contactTest
// answer them but without their heap use. Bullet's compound algorithm allocates its child list and its
// manifold list whenever one is made, and a one-off test makes a fresh one for every pair with a compound
// (an animated character's group, a car): a step's trigger tests and every capsule mover's overlap test
// did that dozens of times. Here compounds are taken apart child by child, each child tested with the
// algorithm the compound would have used, so a test only takes algorithms and manifolds from the
// dispatcher's pools and gives them back.
//
// Results reach the callback as from Bullet's own tests: the wrappers of the two objects (for a compound's
// child, the child's), and the child's index for a compound side.
class PairProbe {
  public:
    explicit PairProbe(btCollisionWorld& world) : world_(world) {}

    void Test(const btCollisionObject& a, const btCollisionObject& b,
              btCollisionWorld::ContactResultCallback& callback);
    // Every object whose broadphase bounds meet `object`'s and that the callback's needsCollision accepts.
    void TestAround(const btCollisionObject& object, btCollisionWorld::ContactResultCallback& callback);

  private:
    void Descend(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                 btManifoldResult& result, bool child);

    btCollisionWorld& world_;
};

}  // namespace platform
