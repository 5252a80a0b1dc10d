/*
 * Turns Bullet's contacts and overlaps into enter and exit calls on behaviours. CollectCollisions
 * and CollectTriggers build the pairs of the present step, compare them with the sorted pairs kept
 * from the last one, and queue only the differences. Deliver then hands the queues out, so it has
 * to follow the collecting. Forget strikes a collider from the kept and queued pairs, and AddSwept
 * supplies trigger pairs that count without a further overlap test.
 */
#include "platform/physics/contact_tracker.h"

#include "platform/log/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/pair_probe.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_call_guard.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {

// Manifold points farther apart than this are near misses, not touches (metres).
constexpr float kTouchDistance = 0.005f;

// Gathers the touching collider pairs of one trigger test. The index picks the collider inside a
// compound, and layers are checked per collider because the parts of one body may sit on objects
// with different layers.
struct TriggerPairCallback : btCollisionWorld::ContactResultCallback {
    TriggerPairCallback(const PhysicsWorld& w, std::vector<std::pair<Collider*, Collider*>>& out)
        : world(w), found(out) {}
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (p.getDistance() > 0) return 0;  // Bullet also reports near misses
        Collider* c0 = world.ColliderOf(w0->getCollisionObject(), index0);
        Collider* c1 = world.ColliderOf(w1->getCollisionObject(), index1);
        if (c0 && c1 && c0 != c1 && world.layers().Collide(c0->layer(), c1->layer()))
            found.emplace_back(c0, c1);
        return 0;
    }
    const PhysicsWorld& world;
    std::vector<std::pair<Collider*, Collider*>>& found;
};

// An earlier call may destroy or disable a later receiver, so each one is looked up through its
// Ref and checked right before its own call.
template <class F>
void Tell(const std::vector<Ref<Behaviour>>& receivers, GameCall what, F&& call) {
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        GameCallGuard::Run(b, what, [&] { call(*b); });
    }
}

bool Live(const Ref<Collider>& c) {
    return c && c->registered();
}

}  // namespace

// Asleep or static: its contacts are as they were at the last step it was awake.
bool ContactTracker::Resting(const Collider& c) {
    // Members of a kinematic group are judged by the group's object, which stands in for them, so
    // this test has to come before the one on the body itself.
    if (c.body_ && c.body_->group_) return !c.body_->group_->object->isActive();
    if (c.body_) return c.body_->inWorld_ && c.body_->rb_ && !c.body_->rb_->isActive();
    return c.object_ && !c.object_->isActive();
}

namespace {}  // namespace

// The lower id goes first, so both orders of the same two colliders give one pair: ids 7 and 3
// become (3, 7), with `a` the collider of id 3.
ContactTracker::Pair ContactTracker::MakePair(Collider& x, Collider& y) {
    Pair p;
    if (x.id_ < y.id_) {
        p = {x.id_, y.id_, &x, &y};
    } else {
        p = {y.id_, x.id_, &y, &x};
    }
    return p;
}

// Erasing keeps the order of the rest, so the sorted lists stay sorted. No exit is queued for the
// pairs dropped. Points in touchPoints_ stay where they are, because the remaining touches refer
// to them by index.
void ContactTracker::Forget(const Collider& c) {
    auto involves = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(triggers_, involves);
    std::erase_if(current_, involves);
    std::erase_if(swept_, involves);
    std::erase_if(enters_, involves);
    std::erase_if(exits_, involves);
    std::erase_if(touching_, involves);
    std::erase_if(newTouches_, [&](const Touch& t) { return involves(t.pair); });
}

void ContactTracker::AddSwept(Collider& trigger, Collider& other) {
    if (&trigger != &other) swept_.push_back(MakePair(trigger, other));
}

Vector3 ContactTracker::VelocityOf(const Collider& c) const {
    if (Rigidbody* b = c.attachedRigidbody()) {
        // By the time contacts are read the solver has already changed a dynamic body's velocity,
        // so the one saved before solving is used to give the speed of impact.
        return b->isKinematic ? b->velocity() : b->velocityBeforeSolve_;
    }
    if (c.mover_) {
        if (c.isMover()) return static_cast<const CharacterController&>(c).velocity();
    }
    return {0, 0, 0};
}

// The behaviours that hear about a collider: on its object and on its body's (or mover's) object.
void ContactTracker::CollectReceivers(Collider& c) {
    receiverScratch_.clear();
    c.gameObject().GetComponents(receiverScratch_);
    // A collider on the carrier's own object must not list its behaviours twice, or they would be
    // called twice.
    if (GameObject* carrier = c.carrierObject(); carrier && carrier != &c.gameObject()) {
        carrier->GetComponents(receiverScratch_);
    }
    receivers_.clear();
    for (Behaviour* b : receiverScratch_) receivers_.emplace_back(b);
}

// Collects every touching point, sorts the points so that those of one pair lie together, and
// starts a touch for each pair not in touching_. Pairs at rest are then carried over, and the
// result becomes touching_ for the next step.
void ContactTracker::CollectCollisions() {
    btCollisionDispatcher& dispatcher = *static_cast<btCollisionDispatcher*>(world_.bullet().getDispatcher());
    std::vector<Found>& found = found_;
    found.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        // Bullet leaves the manifolds of sleeping pairs as they were: their touches are carried over below.
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
        const CollisionTag* t0 = TagOf(m->getBody0());
        const CollisionTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1 || t0->trigger || t1->trigger || t0->empty || t1->empty) continue;
        // At least one side must be moved by the simulation: a kinematic body against a static
        // collider reports no collision.
        if (!t0->dynamic && !t1->dynamic) continue;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            Collider* c0 = world_.ColliderOf(m->getBody0(), p.m_index0);
            Collider* c1 = world_.ColliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Found f{MakePair(*c0, *c1), {}};
            const bool aIs0 = f.pair.a == c0;
            const Vector3 on0 = FromBt(p.getPositionWorldOnA()), on1 = FromBt(p.getPositionWorldOnB());
            const Vector3 normalOn1 = FromBt(p.m_normalWorldOnB);  // from 1 towards 0
            // Points are stored from the pair's side, not Bullet's: when body 0 is the pair's `b`,
            // the two positions swap and the normal flips, so it still points from `b` towards
            // `a`.
            f.point = aIs0 ? Point{on0, on1, normalOn1, p.getDistance()}
                           : Point{on1, on0, -normalOn1, p.getDistance()};
            f.order = found.size();
            found.push_back(f);
        }
    }
    // Sorted in place: a stable sort would take a scratch buffer from the heap every step.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.pair < y.pair) return true;
        if (y.pair < x.pair) return false;
        return x.order < y.order;
    });
    std::vector<Pair>& now = now_;
    now.clear();
    for (size_t i = 0; i < found.size();) {
        size_t end = i;
        while (end < found.size() && found[end].pair == found[i].pair) ++end;
        const Pair& pair = found[i].pair;
        now.push_back(pair);
        if (!std::binary_search(touching_.begin(), touching_.end(), pair)) {
            // The start index is read before the points are appended: with 5 points stored and a
            // run of 3, the touch covers indices 5 to 7.
            Touch t{pair, touchPoints_.size(), end - i, VelocityOf(*pair.a) - VelocityOf(*pair.b)};
            for (size_t k = i; k < end; ++k) touchPoints_.push_back(found[k].point);
            newTouches_.push_back(t);
        }
        i = end;
    }
    const size_t awake = now.size();
    // Both sides must rest. If either is awake, its manifolds were read above, so a pair not found
    // there has really parted and may report a new touch later.
    for (const Pair& p : touching_) {
        if (Resting(*p.a) && Resting(*p.b)) now.push_back(p);
    }
    // The list is already sorted and unique unless pairs were carried over, and the binary search
    // of the next step depends on that order.
    if (now.size() > awake) {
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
    }
    touching_.swap(now);
}

void ContactTracker::CollectTriggers() {
    // Swept pairs count as overlapping in this pass even if the shapes no longer touch where they
    // are now.
    current_ = swept_;
    std::vector<std::pair<Collider*, Collider*>>& found = triggerFound_;
    TriggerPairCallback callback(world_, found);
    btBroadphasePairArray& pairs = world_.bullet().getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const CollisionTag* t0 = TagOf(o0);
        const CollisionTag* t1 = TagOf(o1);
        if (!t0 || !t1 || !(t0->trigger || t1->trigger)) continue;
        found.clear();
        FreshenGroup(t0);
        FreshenGroup(t1);
        PairProbe(world_.bullet()).Test(*o0, *o1, callback);
        for (auto [x, y] : found) current_.push_back(MakePair(*x, *y));
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    // Both lists must be sorted and free of duplicates here. With A and B kept from before and B
    // and C found now, C enters, A exits and B causes no call. Results are appended, so
    // undelivered ones from an earlier pass remain.
    std::set_difference(current_.begin(), current_.end(), triggers_.begin(), triggers_.end(),
                        std::back_inserter(enters_));
    std::set_difference(triggers_.begin(), triggers_.end(), current_.begin(), current_.end(),
                        std::back_inserter(exits_));
    triggers_.swap(current_);
}

void ContactTracker::Deliver() {
    // Callbacks may start new pairs; what is delivered now is moved aside first (into storage kept for it).
    std::vector<Pair>& exits = deliverExits_;
    std::vector<Pair>& enters = deliverEnters_;
    std::vector<Touch>& touches = deliverTouches_;
    std::vector<Point>& points = deliverPoints_;
    exits.clear();
    enters.clear();
    touches.clear();
    points.clear();
    // Swapping also means that a Forget during a callback edits the member lists and not the ones
    // being walked. The Live checks below cover colliders that go away meanwhile.
    exits.swap(exits_);
    enters.swap(enters_);
    touches.swap(newTouches_);
    points.swap(touchPoints_);
    auto sendTrigger = [this](const Pair& p, bool enter) {
        Ref<Collider> a(p.a), b(p.b);
        for (int side = 0; side < 2; ++side) {
            if (!Live(a) || !Live(b)) return;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            // Deliver is never re-entered from a callback, so one receiver list serves every pair.
            CollectReceivers(self);
            Tell(receivers_, enter ? GameCall::OnTriggerEnter : GameCall::OnTriggerExit, [&](Behaviour& r) {
                if (enter) {
                    r.OnTriggerEnter(other);
                } else {
                    r.OnTriggerExit(other);
                }
            });
        }
    };
    for (const Pair& p : exits) sendTrigger(p, false);
    for (const Pair& p : enters) sendTrigger(p, true);
    for (const Touch& t : touches) {
        Ref<Collider> a(t.pair.a), b(t.pair.b);
        for (int side = 0; side < 2; ++side) {
            if (!Live(a) || !Live(b)) break;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            Collision& c = collision_;
            c.contacts.clear();
            c.collider = &other;
            c.rigidbody = other.attachedRigidbody();
            c.gameObject = &other.gameObject();
            c.thisCollider = &self;
            // Stored as the velocity of `a` minus that of `b`, so the sign turns for `b`: if `a`
            // hits a static `b` at 3 m/s along x, `a` is told 3 and `b` is told -3.
            c.relativeVelocity = side == 0 ? t.relativeVelocity : -t.relativeVelocity;
            for (size_t k = t.firstPoint; k < t.firstPoint + t.pointCount; ++k) {
                const Point& p = points[k];
                ContactPoint cp;
                // The receiver gets the point on the other collider's surface, and a normal that
                // points towards the receiver.
                cp.point = side == 0 ? p.onB : p.onA;
                cp.normal = side == 0 ? p.normalOnB : -p.normalOnB;
                cp.separation = p.distance;
                cp.thisCollider = &self;
                cp.otherCollider = &other;
                c.contacts.push_back(cp);
            }
            CollectReceivers(self);
            Tell(receivers_, GameCall::OnCollisionEnter, [&](Behaviour& r) { r.OnCollisionEnter(c); });
        }
    }
}

}  // namespace platform
