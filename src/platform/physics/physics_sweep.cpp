// Continuous collision for fast bodies. A body that would cross more than half its own thickness in one step
// (or asks for it) is swept along its path and moved up to the first solid surface, so this step's contact
// stops it; every trigger crossed before that counts as overlapped during this step.
//
// Bodies held together by joints (a ragdoll) are swept as one: each bone ignores the other bones, and when
// one bone is about to hit something, every bone moves forward by the same part of the step with its own
// velocities. Moving only the bone that hits opened its joints by up to its whole move (~0.15 m for a body
// falling 3 m), which the joint solver then took many steps to close.
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sweep_callback.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

namespace platform {
namespace {

// Where a swept fast body is put relative to the surface it would hit (metres before it).
constexpr float kSweepBackOff = -0.001f;  // negative: just into the surface, so a contact surely exists

}  // namespace

void PhysicsWorld::SweepFastBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        if (!b->simulated() || !b->rb_->isActive() || b->sweptStep_ == stepCount_) continue;
        CollectJointedGroup(*b);
        sweptCrossed_.clear();
        float first = 1;  // of the step, when the group's first bone meets a surface
        for (Rigidbody* member : sweepGroup_) first = std::min(first, SweepFastBody(*member, dt));
        for (const SweptCrossing& c : sweptCrossed_) {
            if (sweepGroup_.size() == 1 || c.fraction <= first) contacts_->AddSwept(*c.trigger, *c.other);
        }
        if (first < 1) AdvanceGroup(first, dt);
    }
}

// The simulated bodies reachable from `first` through connected joints, each taken once per step.
void PhysicsWorld::CollectJointedGroup(Rigidbody& first) {
    sweepGroup_.clear();
    sweepGroup_.push_back(&first);
    first.sweptStep_ = stepCount_;
    for (size_t i = 0; i < sweepGroup_.size(); ++i) {
        for (const Joint* j : sweepGroup_[i]->connectedJoints_) {
            for (Rigidbody* o : {j->self_, j->other_}) {
                if (!o || !o->simulated() || o->sweptStep_ == stepCount_) continue;
                o->sweptStep_ = stepCount_;
                sweepGroup_.push_back(o);
            }
        }
    }
}

// The part of this step after which the body would be just into the first solid surface on its path
// (1 or more: nothing in the way, or not fast enough to need a sweep). Crossed triggers are noted.
float PhysicsWorld::SweepFastBody(Rigidbody& b, float dt) {
    btRigidBody& rb = *b.rb_;
    const btVector3 move = rb.getLinearVelocity() * dt;
    const float length = move.length();
    if (length < 1e-4f || b.solid_.empty()) return 1;
    btVector3 lo, hi;
    b.compound_->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float thinnest = std::min({half.x(), half.y(), half.z()});
    if (b.collisionDetectionMode != CollisionDetectionMode::Continuous && length <= thinnest) return 1;

    float best = 1;
    std::vector<std::pair<Collider*, float>>& triggers = sweptTriggers_;
    for (size_t i = 0; i < b.solid_.size(); ++i) {
        Collider& c = *b.solid_[i];
        if (!c.shape_->isConvex()) continue;
        const btTransform from = rb.getWorldTransform() * b.compound_->getChildTransform(static_cast<int>(i));
        btTransform to = from;
        to.setOrigin(from.getOrigin() + move);
        triggers.clear();
        SweepCallback callback(*b.tag_, layers_, b.tag_->layer, &triggers);
        if (sweepGroup_.size() > 1) callback.IgnoreBodies(sweepGroup_);
        bt_->world->convexSweepTest(static_cast<const btConvexShape*>(c.shape_.get()), from, to, callback, 0);
        best = std::min(best, callback.closest);
        for (auto [trigger, fraction] : triggers) {
            if (fraction <= callback.closest) sweptCrossed_.push_back({trigger, &c, fraction});
        }
    }
    if (best >= 1) return 1;
    return std::max(0.0f, best * length - kSweepBackOff) / length;
}

// A lone body slides straight to where it meets the surface; jointed bodies also turn by their own spin
// over the same time, so their joints stay together.
void PhysicsWorld::AdvanceGroup(float fraction, float dt) {
    for (Rigidbody* b : sweepGroup_) {
        btRigidBody& rb = *b->rb_;
        btTransform pose = rb.getWorldTransform();
        if (sweepGroup_.size() == 1) {
            pose.setOrigin(pose.getOrigin() + rb.getLinearVelocity() * (dt * fraction));
        } else {
            btTransformUtil::integrateTransform(rb.getWorldTransform(), rb.getLinearVelocity(),
                                                rb.getAngularVelocity(), dt * fraction, pose);
        }
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
    }
}

}  // namespace platform
