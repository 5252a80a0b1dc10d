#pragma once

#include "platform/math/types.h"

#include <cstdint>
#include <vector>

namespace platform {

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
        std::vector<Point> points;
        Vector3 relativeVelocity;  // a's velocity minus b's
    };
    static Pair MakePair(Collider& x, Collider& y);
    Vector3 VelocityOf(const Collider& c) const;

    PhysicsWorld& world_;
    std::vector<Pair> triggers_;  // overlapping after the last step, sorted
    std::vector<Pair> current_;
    std::vector<Pair> swept_;
    std::vector<Pair> enters_, exits_;
    std::vector<Pair> touching_;  // solid pairs in contact after the last step, sorted
    std::vector<Touch> newTouches_;
};

}  // namespace platform
