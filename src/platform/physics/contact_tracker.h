#pragma once

#include "platform/math/types.h"
#include "platform/physics/collision.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <vector>

namespace platform {

class Behaviour;
class Collider;
class PhysicsWorld;

// Works out, after each physics step, which trigger pairs began or ended overlapping and which solid pairs
// began touching, and tells the behaviours.
//
// Delivery happens after the step, outside Bullet, in a fixed order: leaves, then enters, then collisions,
// each sorted by the pair's collider registration order. For a pair, both sides are told: the behaviours on
// each collider's object and on the object of the body (or capsule mover) it belongs to, once each; only
// enabled behaviours on active objects. A callback may do anything (deactivate, destroy, move, add forces):
// pairs whose collider left the world meanwhile are skipped.
//
// Trigger pairs count while the shapes overlap after the step; a fast body also counts the triggers its
// sweep crossed during the step, so it enters and leaves a thin trigger exactly once.
class ContactTracker {
  public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    // The collider left the world: its pairs go without notifications.
    void Forget(const Collider& c);
    void BeginStep() { swept_.clear(); }
    void AddSwept(Collider& trigger, Collider& other);
    // Reads Bullet's contact manifolds of the step just taken.
    void CollectCollisions();
    // Tests every broadphase pair that has a trigger, shape by shape.
    void CollectTriggers();
    void Deliver();

  private:
    struct Pair {
        uint64_t lo = 0, hi = 0;  // registration ids; `a` has `lo`
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
    };
    struct Point {
        Vector3 onA, onB;
        Vector3 normalOnB;  // from b towards a
        float distance;
    };
    struct Touch {
        Pair pair;
        size_t firstPoint = 0, pointCount = 0;  // in touchPoints_
        Vector3 relativeVelocity;               // a's velocity minus b's
    };
    struct Found {
        Pair pair;
        Point point;
        size_t order = 0;  // as Bullet listed it: a pair's points keep that order
    };
    // The behaviours that hear about a collider, in receivers_.
    void CollectReceivers(Collider& c);
    static Pair MakePair(Collider& x, Collider& y);
    static bool Resting(const Collider& c);
    Vector3 VelocityOf(const Collider& c) const;

    PhysicsWorld& world_;
    std::vector<Pair> triggers_;  // overlapping after the last step, sorted
    std::vector<Pair> current_;
    std::vector<Pair> swept_;
    std::vector<Pair> enters_, exits_;
    std::vector<Pair> touching_;  // solid pairs in contact after the last step, sorted
    std::vector<Touch> newTouches_;
    std::vector<Point> touchPoints_;
    // Storage reused every step, so steady contact traffic allocates nothing.
    std::vector<Found> found_;
    std::vector<Pair> now_;
    std::vector<std::pair<Collider*, Collider*>> triggerFound_;
    std::vector<Pair> deliverExits_, deliverEnters_;
    std::vector<Touch> deliverTouches_;
    std::vector<Point> deliverPoints_;
    std::vector<Behaviour*> receiverScratch_;
    std::vector<Ref<Behaviour>> receivers_;
    Collision collision_;
};

}  // namespace platform
