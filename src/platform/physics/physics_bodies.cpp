// Bodies and joints in the physics world.
#include "platform/log/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/joint.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

btVector3 Factors(int constraints, int xBit, int yBit, int zBit) {
    return btVector3((constraints & xBit) ? 0 : 1, (constraints & yBit) ? 0 : 1,
                     (constraints & zBit) ? 0 : 1);
}

}  // namespace

// Jointed bones lying on the ground rock against their joints and roll on without end; rolling friction
// (Bullet weighs each side's by the other's friction and adds them) lets a ragdoll come to rest and sleep.
// Loose bodies roll freely, as a grenade or a ball should.
void PhysicsWorld::SetRollingFriction(Rigidbody& b) {
    const float rolling = b.connectedJoints_.empty() ? 0.0f : kRollingFriction;
    b.rb_->setRollingFriction(rolling);
    b.rb_->setSpinningFriction(rolling);
}

// Where a body (re)starts and how it moves then.
struct PhysicsWorld::BodyStart {
    btTransform pose;
    btVector3 velocity{0, 0, 0};
    btVector3 spin{0, 0, 0};
};

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.registered_) return;
    if (b.id_ == 0) b.id_ = nextBodyId_++;
    b.registered_ = true;
    b.listIndex_ = bodies_.size();
    bodies_.push_back(&b);
    b.gameObject().AddChangeListener(b);
    if (!b.tag_) b.tag_ = std::make_unique<CollisionTag>();
    std::vector<std::string> errors;
    if (!b.Validate(errors)) {
        for (const std::string& e : errors) Log::Error("{}", e);
    }
    b.structureDirty_ = true;
    ResolveSubtree(b.gameObject());
    RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.registered_) return;
    if (b.group_) BreakGroup(*b.group_);
    if (b.regroupQueued_) {
        std::erase(regroupPending_, &b);
        b.regroupQueued_ = false;
    }
    RemoveActionsOf(b);
    RemoveJointsOf(b);
    for (Collider* c : b.solid_) contacts_->Forget(*c);
    if (b.inWorld_) {
        WakeAround(*b.rb_);
        bt_->world->removeRigidBody(b.rb_.get());
    }
    b.inWorld_ = false;
    b.registered_ = false;
    b.gameObject().RemoveChangeListener(b);
    b.structureNoted_ = false;
    if (b.listIndex_ < bodies_.size() && bodies_[b.listIndex_] == &b) {
        bodies_[b.listIndex_] = bodies_.back();
        bodies_[b.listIndex_]->listIndex_ = b.listIndex_;
        bodies_.pop_back();
    }
    std::vector<Collider*> solid = b.solid_;
    b.solid_.clear();
    for (Collider* c : solid) c->body_ = nullptr;
    ResolveSubtree(b.gameObject());
    b.rb_.reset();
    b.compound_.reset();
    b.placeholder_.reset();
    anyDirty_ = true;
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    if (!b.registered_) return;
    if (b.group_ && !b.structureDirty_ && b.appliedMass_ == b.mass && b.appliedKinematic_ == b.isKinematic &&
        b.appliedConstraints_ == b.constraints && b.tag_->layer == b.gameObject().layer())
        return;
    if (b.structureDirty_ || !b.inWorld_ || b.appliedMass_ != b.mass ||
        b.appliedKinematic_ != b.isKinematic || b.appliedConstraints_ != b.constraints ||
        b.tag_->layer != b.gameObject().layer()) {
        RebuildBody(b);
    }
}

// Mass, kinematic flag and axis locks changed on a body whose shapes did not: Bullet takes the new
// settings in place, so a crowd's ragdolls switching on keep their broadphase entries, contact pairs and
// joints instead of leaving and re-entering the world body by body.
bool PhysicsWorld::SwitchBodyInPlace(Rigidbody& b) {
    if (!b.rb_ || !b.inWorld_ || b.structureDirty_ || b.tag_->layer != b.gameObject().layer()) return false;
    const BodyStart start = StartOf(b);
    ApplyBodySettings(b, start);
    b.rb_->activate(true);
    return true;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    // A grouped body changing goes back into the world on its own (the ragdoll switching on starts here).
    if (b.group_) BreakGroup(*b.group_);
    if (SwitchBodyInPlace(b)) return;
    if (!b.inWorld_ && b.rb_ && !b.structureDirty_ && b.tag_->layer == b.gameObject().layer()) {
        // Back from a kinematic group with its shapes as they were: it needs only its settings and a place
        // in the world, not new shapes.
        ApplyBodySettings(b, StartOf(b));
        bt_->world->addRigidBody(b.rb_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.rb_->forceActivationState(ACTIVE_TAG);
        b.rb_->setDeactivationTime(0);
        b.settled_ = false;
        b.inWorld_ = true;
        jointsPending_ = true;
        return;
    }
    const BodyStart start = StartOf(b);
    const btTransform& pose = start.pose;
    if (b.inWorld_) {
        ++rebuilds_;
        RemoveJointsOf(b, true);  // the body keeps its Bullet body, and its constraints with it
        WakeAround(*b.rb_);
        bt_->world->removeRigidBody(b.rb_.get());
        b.inWorld_ = false;
    }

    std::sort(b.solid_.begin(), b.solid_.end(),
              [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solid_.size()));
    const btTransform toBody = pose.inverse();
    for (size_t i = 0; i < b.solid_.size(); ++i) {
        Collider& c = *b.solid_[i];
        compound->addChildShape(toBody * ColliderWorldTransform(c), c.shape_.get());
        c.childIndex_ = static_cast<int>(i);
    }
    const bool empty = b.solid_.empty();
    if (empty) {
        b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
        compound->addChildShape(btTransform::getIdentity(), b.placeholder_.get());
    }
    // One collider placed at the body's origin is simulated as its own shape: Bullet's compound tests its
    // children without the contact margin, which loses the contact that stops a fast body on time.
    btCollisionShape* shape = compound.get();
    b.direct_ = false;
    if (b.solid_.size() == 1) {
        const btTransform& child = compound->getChildTransform(0);
        if (child.getOrigin().length() < 1e-5f &&
            child.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f) {
            shape = b.solid_[0]->shape_.get();
            b.direct_ = true;
        }
    }
    if (!b.rb_) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
        b.rb_ = std::make_unique<btRigidBody>(info);
    } else {
        b.rb_->setCollisionShape(shape);
    }
    b.compound_ = std::move(compound);
    ApplyBodySettings(b, start);

    btRigidBody& rb = *b.rb_;
    CollisionTag& tag = *b.tag_;
    tag.collider = nullptr;
    tag.body = &b;
    tag.mover = &b;
    tag.layer = b.gameObject().layer();
    tag.trigger = false;
    tag.empty = empty;
    rb.setUserPointer(&tag);
    b.structureDirty_ = false;
    jointsPending_ = true;
    // A kinematic bone under a kinematic body on its layer (a character being made) is about to stand in
    // that body's group: it waits out of the world, since entering and leaving would each walk every
    // broadphase pair, and enters on its own if the regrouping leaves it out.
    if (b.regroupQueued_ && JoinsGroupAbove(b)) {
        b.settled_ = false;
        return;
    }
    bt_->world->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Awake, free to fall asleep with Bullet's thresholds once it rests.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    b.settled_ = false;

    b.inWorld_ = true;
}

bool PhysicsWorld::JoinsGroupAbove(const Rigidbody& b) const {
    if (!b.isKinematic) return false;
    const Rigidbody* above = BodyAbove(b);
    return above && above->isKinematic && above->gameObject().layer() == b.gameObject().layer();
}

// A simulated body keeps its simulated pose and motion through a rebuild, unless the game has moved its
// transform since the world last wrote it (a pooled bullet placed at a new barrel): then the transform wins.
PhysicsWorld::BodyStart PhysicsWorld::StartOf(const Rigidbody& b) const {
    const bool wasDynamic = b.rb_ && b.inWorld_ && !b.appliedKinematic_;
    const Transform& t = b.transform();
    const bool movedByGame = t.position() != b.writtenPosition_ || t.rotation() != b.writtenRotation_;
    BodyStart start;
    start.pose = wasDynamic && !movedByGame ? b.rb_->getWorldTransform() : ToBt(t.position(), t.rotation());
    if (wasDynamic && !b.isKinematic) {
        start.velocity = b.rb_->getLinearVelocity();
        start.spin = b.rb_->getAngularVelocity();
    }
    return start;
}

// Everything a body takes from its Rigidbody settings, on the shape it already has.
void PhysicsWorld::ApplyBodySettings(Rigidbody& b, const BodyStart& start) {
    const btTransform& pose = start.pose;
    const bool empty = b.solid_.empty();
    float mass = 0;
    if (!b.isKinematic) {
        mass = b.mass;
        if (!(mass > 0) || !std::isfinite(mass)) {
            if (b.appliedMass_ != b.mass) {
                Log::Error("{}: Rigidbody.mass must be above 0 on a dynamic body (is {}); using 1",
                           b.gameObject().Path(), b.mass);
            }
            mass = 1;
        }
    }
    btRigidBody& rb = *b.rb_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                  btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.setFlags(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rb.setGravity(btVector3(0, 0, 0));
    rb.setDamping(0, 0);
    rb.setRestitution(0);
    SetRollingFriction(b);
    rb.setFriction(empty ? 0.6f : b.solid_.front()->friction());
    const int k = b.constraints;
    using RC = RigidbodyConstraints;
    rb.setLinearFactor(Factors(k, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    rb.setAngularFactor(Factors(k, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    rb.setLinearVelocity(start.velocity * rb.getLinearFactor());
    rb.setAngularVelocity(start.spin * rb.getAngularFactor());
    rb.updateInertiaTensor();
    b.tag_->dynamic = !b.isKinematic;

    const Transform& t = b.transform();
    // Turning kinematic, or being rebuilt, may let it join a group (or the group it stood in re-form).
    if (b.isKinematic) QueueRegroup(b);
    b.appliedMass_ = b.mass;
    b.appliedKinematic_ = b.isKinematic;
    b.appliedConstraints_ = b.constraints;
    b.writtenPosition_ = t.position();
    b.writtenRotation_ = t.rotation();
    b.previousPosition_ = FromBt(pose.getOrigin());
    b.previousRotation_ = FromBt(pose.getRotation());
}

// --- actions -----------------------------------------------------------------------------------------------

void PhysicsWorld::AddAction(Rigidbody& body, btActionInterface& action) {
    if (HasAction(action) || !BulletBody(body)) return;
    actions_.push_back({&body, &action});
    bt_->world->addAction(&action);
}

void PhysicsWorld::RemoveAction(btActionInterface& action) {
    if (!HasAction(action)) return;
    bt_->world->removeAction(&action);
    std::erase_if(actions_, [&](const BodyAction& a) { return a.action == &action; });
}

bool PhysicsWorld::HasAction(const btActionInterface& action) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [&](const BodyAction& a) { return a.action == &action; });
}

void PhysicsWorld::RemoveActionsOf(const Rigidbody& b) {
    std::erase_if(actions_, [&](const BodyAction& a) {
        if (a.body != &b) return false;
        bt_->world->removeAction(a.action);
        return true;
    });
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& b) const {
    return b.registered_ && b.inWorld_ ? b.rb_.get() : nullptr;
}

// --- joints ------------------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    j.listIndex_ = joints_.size();
    joints_.push_back(&j);
    std::vector<std::string> errors;
    if (!j.Validate(errors)) {
        for (const std::string& e : errors) Log::Error("{}", e);
    }
    jointsPending_ = true;
}

// Takes a joint's constraint out of the world and off both bodies' lists.
void PhysicsWorld::DisconnectJoint(Joint& j, bool keep) {
    if (j.inWorld_) bt_->world->removeConstraint(j.constraint_.get());
    j.inWorld_ = false;
    if (!keep) {
        j.constraint_.reset();
        j.builtSelf_ = j.builtOther_ = nullptr;
    }
    for (Rigidbody* b : {j.self_, j.other_}) {
        if (!b) continue;
        std::erase(b->connectedJoints_, &j);  // a bone's few joints
        if (b->rb_) {
            SetRollingFriction(*b);
            b->rb_->activate(true);  // what the joint held may fall now
        }
    }
    j.self_ = j.other_ = nullptr;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (!j.registered_) return;
    DisconnectJoint(j);
    j.registered_ = false;
    if (j.listIndex_ < joints_.size() && joints_[j.listIndex_] == &j) {
        joints_[j.listIndex_] = joints_.back();
        joints_[j.listIndex_]->listIndex_ = j.listIndex_;
        joints_.pop_back();
    }
}

void PhysicsWorld::RemoveJointsOf(Rigidbody& b, bool keep) {
    // Only this body's own joints: a crowd of ragdolls has thousands. The list is walked from a swapped-out
    // copy (disconnecting edits it) and its storage given back, so a reused body allocates nothing here.
    if (b.connectedJoints_.empty()) return;
    std::vector<Joint*> connected;
    connected.swap(b.connectedJoints_);
    for (Joint* j : connected) DisconnectJoint(*j, keep);
    connected.clear();
    if (b.connectedJoints_.empty()) b.connectedJoints_.swap(connected);
}

// Where the joint frames take a body to be: its Bullet body's pose, which a grouped bone's keeps from when it
// entered the world (a character's made pose, not the animation's first frame), else its transform's.
btTransform PhysicsWorld::PoseOf(const Rigidbody& b) {
    if (b.rb_) return b.rb_->getWorldTransform();
    return ToBt(b.transform().position(), b.transform().rotation());
}

// Connects every joint whose bodies are both simulated, and drops those whose connected body went away.
void PhysicsWorld::RefreshJoints() {
    jointsPending_ = false;
    for (Joint* j : joints_) {
        Rigidbody* other = j->connectedBody.get();
        if (other && !other->registered_) other = nullptr;
        if (j->inWorld_ && (j->other_ != other || (j->other_ == nullptr && j->connectedBody.get()))) {
            DisconnectJoint(*j);
        }
        if (j->inWorld_) continue;
        // A grouped bone's joint, made, waits cheaply for the ragdoll to switch on.
        if (Rigidbody* waiting = j->frameSelf_.get(); waiting && waiting->group_ && j->constraint_) continue;
        Rigidbody* self = j->gameObject().GetComponent<Rigidbody>();
        if (!self || !self->registered_) continue;
        if (j->connectedBody.get() && !other) continue;  // wait for it
        if (other == self) continue;
        // The rest frames are made when the joint is first seen with both bodies, in the world or standing in
        // a kinematic group, so a ragdoll keeps the frames of the pose it was made in.
        if (!j->framesMade_ || j->framesOther_ != other) {
            Vector3 x = glm::length(j->axis) > 1e-6f ? glm::normalize(j->axis) : Vector3(1, 0, 0);
            Vector3 y = j->secondaryAxis() - x * glm::dot(j->secondaryAxis(), x);
            if (glm::length(y) < 1e-4f)
                y = std::abs(x.y) < 0.9f ? glm::cross(Vector3(0, 1, 0), x) : Vector3(1, 0, 0);
            y = glm::normalize(y - x * glm::dot(y, x));
            const Vector3 z = glm::cross(x, y);
            const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
            const btTransform inSelf(basis, ToBt(j->anchor));
            const btTransform world = PoseOf(*self) * inSelf;
            const btTransform inOther = other ? PoseOf(*other).inverse() * world : world;
            j->selfFramePosition_ = FromBt(inSelf.getOrigin());
            j->selfFrameRotation_ = FromBt(inSelf.getRotation());
            j->otherFramePosition_ = FromBt(inOther.getOrigin());
            j->otherFrameRotation_ = FromBt(inOther.getRotation());
            j->framesOther_ = other;
            j->frameSelf_ = self;
            j->framesMade_ = true;
        }
        // Made as soon as both Bullet bodies exist, so the moment a crowd's ragdolls switch on only puts the
        // constraints into the world. A grouped bone keeps its Bullet body (and the constraint with it) while
        // it waits; a body made anew (a pooled object's next life at the same address is the same body to
        // Bullet, which holds it by reference) is a new pair.
        btRigidBody* selfBt = self->rb_.get();
        btRigidBody* otherBt = other ? other->rb_.get() : nullptr;
        if (!selfBt || (other && !otherBt)) continue;
        if (j->constraint_ && (j->builtSelf_ != selfBt || j->builtOther_ != otherBt)) j->constraint_.reset();
        if (!j->constraint_) {
            const btTransform inSelf = ToBt(j->selfFramePosition_, j->selfFrameRotation_);
            const btTransform inOther = ToBt(j->otherFramePosition_, j->otherFrameRotation_);
            j->constraint_ = j->BuildConstraint(*selfBt, otherBt, inSelf, inOther);
            j->builtSelf_ = selfBt;
            j->builtOther_ = otherBt;
        }
        if (!j->constraint_) continue;
        if (!self->inWorld_ || (other && !other->inWorld_)) continue;
        bt_->world->addConstraint(j->constraint_.get(), true);
        j->inWorld_ = true;
        self->rb_->activate(true);
        if (other) other->rb_->activate(true);
        j->self_ = self;
        j->other_ = other;
        self->connectedJoints_.push_back(j);
        SetRollingFriction(*self);
        if (other) {
            other->connectedJoints_.push_back(j);
            SetRollingFriction(*other);
        }
    }
}

}  // namespace platform
