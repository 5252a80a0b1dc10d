// One physics step: follow the scene, integrate our own gravity and drag, sweep fast bodies, let Bullet
// solve, write the bodies back, then tell the behaviours. Also the render-time interpolation of bodies.
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"

#include <algorithm>

namespace platform {
namespace {

int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

bool Simulated(const Rigidbody& b) {
    return b.simulated();
}

}  // namespace

void PhysicsWorld::RunPhase(FramePhase phase, double dt) {
    switch (phase) {
        case FramePhase::Input:
            RestoreSimulatedPoses();
            break;
        case FramePhase::FixedStep:
            Step(static_cast<float>(dt));
            break;
        case FramePhase::Render:
            ShowInterpolated();
            break;
        default:
            break;
    }
}

void PhysicsWorld::Step(float dt) {
    stepping_ = true;
    ++stepCount_;
    RefreshStructure();
    SyncFromTransforms();
    contacts_->BeginStep();
    PrepareBodies(dt);
    bt_->world->stepSimulation(dt, 0, dt);
    contacts_->CollectCollisions();
    WriteBackBodies();
    // Triggers and colliders riding on dynamic bodies follow them before the overlap pass. Only what the
    // step moved needs new bounds: kinematic bodies, movers and static colliders took theirs in the step.
    // New broadphase pairs are found as the bounds are set; a second full pair pass here (Bullet's
    // computeOverlappingPairs) would also advance the broadphase's staging and move every body that was
    // just updated into its tree of resting objects, to be moved back at the next step: for a crowd of
    // walking bones that was most of the step.
    SyncColliders();
    for (Rigidbody* b : byDepth_) bt_->world->updateSingleAabb(b->rb_.get());
    contacts_->CollectTriggers();
    simulatedTime_ += dt;
    const double now = engine_.time().time();
    if (now - simulatedTime_ > TimeState::kFixedStep) simulatedTime_ = now;  // steps were dropped
    stepping_ = false;
    contacts_->Deliver();
}

void PhysicsWorld::SyncFromTransforms() {
    SyncColliders();
    SyncBodies();
    SyncGroups();
}

void PhysicsWorld::SyncColliders() {
    // Only colliders whose transform changed are queued (QueueMoved). They are placed in the order of the
    // collider list, as a walk over every collider would: the broadphase's pairs, and with them the solver's
    // order, follow the order in which bounds are set.
    std::erase(moved_, nullptr);
    if (moved_.empty()) return;
    std::sort(moved_.begin(), moved_.end(),
              [](const Collider* a, const Collider* b) { return a->listIndex_ < b->listIndex_; });
    for (size_t i = 0; i < moved_.size(); ++i) {
        Collider* c = moved_[i];
        c->movedSlot_ = Collider::kNotQueued;
        if (!c->object_) continue;
        // Reading the world pose also lets the transform tell us of its next change.
        const Matrix4& m = c->transform().localToWorld();
        if (m == c->syncedWorld_) continue;
        c->object_->setWorldTransform(ColliderWorldTransform(*c));
        c->syncedWorld_ = m;
        if (!c->mover_) {
            // A static collider moved by the game (a door, a lift): what rested on it, or now touches it,
            // wakes, at its old place and its new one.
            WakeAround(*c->object_);
            bt_->world->updateSingleAabb(c->object_.get());
            WakeAround(*c->object_);
        } else {
            bt_->world->updateSingleAabb(c->object_.get());
        }
    }
    moved_.clear();
}

void PhysicsWorld::SyncBodies() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        const Transform& t = b->transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (p == b->writtenPosition_ && q == b->writtenRotation_) continue;
        const btTransform pose = ToBt(p, q);
        b->writtenPosition_ = p;
        b->writtenRotation_ = q;
        b->rb_->activate(true);
        if (b->appliedKinematic_) {
            // Bullet takes the kinematic body's velocity from this move, and pushes what it meets.
            b->rb_->setWorldTransform(pose);
        } else {
            // The game moved a simulated body: teleport it (no interpolation across the jump). What rested
            // on it wakes.
            WakeAround(*b->rb_);
            b->rb_->setCenterOfMassTransform(pose);
            b->rb_->setInterpolationWorldTransform(pose);
            b->previousPosition_ = p;
            b->previousRotation_ = q;
        }
    }
}

void PhysicsWorld::PrepareBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        if (!Simulated(*b)) continue;
        btRigidBody& rb = *b->rb_;
        // A sleeping body takes no gravity: Bullet does not move it, and the velocity would pile up until
        // it wakes.
        if (!rb.isActive()) continue;
        const Vector3 a = b->pendingAcceleration_ + (b->useGravity ? gravity_ : Vector3(0, 0, 0));
        const float keep = std::clamp(1.0f - b->drag * dt, 0.0f, 1.0f);
        const float keepAngular = std::clamp(1.0f - b->angularDrag * dt, 0.0f, 1.0f);
        const btVector3 v = (rb.getLinearVelocity() + ToBt(a * dt)) * keep * rb.getLinearFactor();
        const btVector3 w = (rb.getAngularVelocity() + ToBt(b->pendingAngularAcceleration_ * dt)) *
                            keepAngular * rb.getAngularFactor();
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        b->pendingAcceleration_ = Vector3(0, 0, 0);
        b->pendingAngularAcceleration_ = Vector3(0, 0, 0);
        b->velocityBeforeSolve_ = FromBt(v);
        b->previousPosition_ = FromBt(rb.getWorldTransform().getOrigin());
        b->previousRotation_ = FromBt(rb.getWorldTransform().getRotation());
    }
    // After every velocity is final, so a ragdoll's bones are swept with the velocities they will have.
    SweepFastBodies(dt);
}

// Kept in members so the three walks of every frame reuse their storage.
const std::vector<Rigidbody*>& PhysicsWorld::BodiesByDepth() {
    depthOrder_.clear();
    for (Rigidbody* b : bodies_) {
        if (b->moving()) depthOrder_.emplace_back(Depth(b->gameObject()), b);
    }
    std::sort(depthOrder_.begin(), depthOrder_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->id_ < y.second->id_;
    });
    byDepth_.clear();
    for (auto& [depth, b] : depthOrder_) byDepth_.push_back(b);
    return byDepth_;
}

// Parents first, so a child body's world pose is written after its parent body moved.
void PhysicsWorld::WriteBackBodies() {
    for (Rigidbody* b : BodiesByDepth()) {
        const btTransform& pose = b->rb_->getWorldTransform();
        Transform& t = b->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
        b->showingInterpolated_ = false;
        b->settled_ = !b->rb_->isActive();
        if (b->settled_) {
            // Fell asleep in this step: this pose is where it rests, and what interpolation shows.
            b->previousPosition_ = FromBt(pose.getOrigin());
            b->previousRotation_ = FromBt(pose.getRotation());
        }
    }
}

void PhysicsWorld::ShowInterpolated() {
    const float alpha = static_cast<float>(
        std::clamp((engine_.time().time() - simulatedTime_) / TimeState::kFixedStep, 0.0, 1.0));
    for (Rigidbody* b : BodiesByDepth()) {
        if (b->interpolation != RigidbodyInterpolation::Interpolate) continue;
        const btTransform& pose = b->rb_->getWorldTransform();
        const Vector3 p = glm::mix(b->previousPosition_, FromBt(pose.getOrigin()), alpha);
        const Quaternion q = glm::slerp(b->previousRotation_, FromBt(pose.getRotation()), alpha);
        b->transform().SetPositionAndRotation(p, q);
        b->showingInterpolated_ = true;
    }
}

void PhysicsWorld::RestoreSimulatedPoses() {
    bool any = false;
    for (Rigidbody* b : bodies_) any = any || b->showingInterpolated_;
    if (!any) return;
    for (Rigidbody* b : BodiesByDepth()) {
        if (!b->showingInterpolated_) continue;
        const btTransform& pose = b->rb_->getWorldTransform();
        Transform& t = b->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
        b->showingInterpolated_ = false;
    }
}

}  // namespace platform
