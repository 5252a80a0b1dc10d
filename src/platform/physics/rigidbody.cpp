/*
 * Turns gameplay calls on one body into changes of its Bullet object, or into accelerations kept
 * until the world's next step. The mutating calls run Sync first, so that settings just edited in
 * the public fields count in the same call, and then, apart from WakeUp and the transform writes,
 * do nothing for a kinematic body or one outside the world. The body enters the world in OnEnable
 * and leaves in OnDisable. While a kinematic group stands in for it, its sleep state and linear
 * velocity are read from the group's object.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Constructor and destructor are defined here because the header only forward-declares the Bullet
// types its unique_ptr members own.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_ && world_) world_->RemoveBody(*this);
}

void Rigidbody::Describe(Fields& f) {
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
    f("constraints", constraints);
    f("interpolation", interpolation);
    f("collisionDetectionMode", collisionDetectionMode);
}

bool Rigidbody::Validate(std::vector<std::string>& errors) const {
    bool ok = true;
    // Only a bad setting pays for the path: a pooled body checks itself at every activation.
    auto where = [this] { return gameObject().Path() + ": Rigidbody."; };
    // The negated comparison also rejects NaN; infinity would pass it, hence the separate
    // finiteness test.
    if (!(mass > 0) || !std::isfinite(mass)) {
        errors.push_back(where() + "mass must be above 0 (is " + std::to_string(mass) + ")");
        ok = false;
    }
    if (!(drag >= 0)) {
        errors.push_back(where() + "drag must be 0 or more (is " + std::to_string(drag) + ")");
        ok = false;
    }
    if (!(angularDrag >= 0)) {
        errors.push_back(where() + "angularDrag must be 0 or more (is " + std::to_string(angularDrag) + ")");
        ok = false;
    }
    // The defined bits are 1 to 6, so FreezeAll is 126 and a value of 1 is rejected.
    if (constraints & ~RigidbodyConstraints::FreezeAll) {
        errors.push_back(where() + "constraints has unknown bits (" + std::to_string(constraints) + ")");
        ok = false;
    }
    return ok;
}

void Rigidbody::OnEnable() {
    world_ = &engine().Service<PhysicsWorld>();
    world_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::Sync() {
    // An unregistered body has nothing to update; its edits simply stay in the public fields.
    if (registered_ && world_) world_->SyncBody(*this);
}

bool Rigidbody::IsSleeping() const {
    if (group_) return group_->object->getActivationState() == ISLAND_SLEEPING;
    return rb_ && inWorld_ && rb_->getActivationState() == ISLAND_SLEEPING;
}

bool Rigidbody::moving() const {
    // An asleep body still counts as moving until settled_ says its resting pose has been written.
    // rb_ is read unchecked, which relies on inWorld_ being set only while the Bullet object
    // exists.
    return simulated() && (!settled_ || rb_->isActive());
}

void Rigidbody::WakeUp() {
    Sync();
    // Without the true argument, Bullet's activate ignores static and kinematic objects.
    if (group_) group_->object->activate(true);
    if (rb_ && inWorld_) rb_->activate(true);
}

Vector3 Rigidbody::velocity() const {
    // A grouped bone moves with its group's object; its own limb swing is not told apart.
    if (group_) return FromBt(group_->object->getLinearVelocity());
    return rb_ && inWorld_ ? FromBt(rb_->getLinearVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vector3& v) {
    Sync();
    if (!rb_ || !inWorld_ || appliedKinematic_) return;
    // Zero does not wake the body, so stopping one that already sleeps leaves it asleep.
    if (v != Vector3(0, 0, 0)) rb_->activate(true);
    // The factor masks each axis: with (1, 0, 1), a requested (3, 2, 0) is stored as (3, 0, 0).
    rb_->setLinearVelocity(ToBt(v) * rb_->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return rb_ && inWorld_ ? FromBt(rb_->getAngularVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    Sync();
    if (!rb_ || !inWorld_ || appliedKinematic_) return;
    if (w != Vector3(0, 0, 0)) rb_->activate(true);
    rb_->setAngularVelocity(ToBt(w) * rb_->getAngularFactor());
}

Vector3 Rigidbody::position() const {
    if (!rb_ || !inWorld_ || appliedKinematic_) return transform().position();
    return FromBt(rb_->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!rb_ || !inWorld_ || appliedKinematic_) return transform().rotation();
    return FromBt(rb_->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    Sync();
    if (rb_ && inWorld_ && !appliedKinematic_) {
        // Starting from the simulated pose keeps the body's rotation while only the origin
        // changes.
        btTransform pose = rb_->getWorldTransform();
        pose.setOrigin(ToBt(p));
        // Must come before the move: neighbours are found by the bounds at the old place, and a
        // stack resting on this body would otherwise stay asleep in mid-air.
        world_->WakeAround(*rb_);
        rb_->activate(true);
        rb_->setCenterOfMassTransform(pose);
        // setCenterOfMassTransform leaves a dynamic body's old pose in the interpolation
        // transform, so that one is set as well.
        rb_->setInterpolationWorldTransform(pose);
        // Read back instead of copying p, because the trip through a parent's space can round; a
        // difference would look like a teleport by the game. The previous position moves too, so
        // blending does not streak from the old place.
        writtenPosition_ = transform().position();
        previousPosition_ = p;
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    Sync();
    if (rb_ && inWorld_ && !appliedKinematic_) {
        btTransform pose = rb_->getWorldTransform();
        pose.setRotation(ToBt(q));
        world_->WakeAround(*rb_);
        rb_->activate(true);
        // This call also recomputes the world inertia tensor, which AddTorque reads.
        rb_->setCenterOfMassTransform(pose);
        rb_->setInterpolationWorldTransform(pose);
        writtenRotation_ = transform().rotation();
        previousRotation_ = q;
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    Sync();
    if (!rb_ || !inWorld_ || appliedKinematic_) return;
    if (force != Vector3(0, 0, 0)) rb_->activate(true);
    // Read after Sync, so a mass changed just before the call already counts.
    const float inverseMass = rb_->getInvMass();
    // With mass 2 and a force of 10, Force adds an acceleration of 5 for the next step and Impulse
    // adds 5 m/s at once; Acceleration and VelocityChange ignore the mass and use 10.
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force * inverseMass;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            rb_->setLinearVelocity(rb_->getLinearVelocity() +
                                   ToBt(force * inverseMass) * rb_->getLinearFactor());
            break;
        case ForceMode::VelocityChange:
            rb_->setLinearVelocity(rb_->getLinearVelocity() + ToBt(force) * rb_->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    Sync();
    if (!rb_ || !inWorld_ || appliedKinematic_) return;
    if (torque != Vector3(0, 0, 0)) rb_->activate(true);
    // Takes the place of the inverse mass for turning: the result depends on the body's shape and
    // current orientation. Only Force and Impulse use it.
    const btVector3 perMass = rb_->getInvInertiaTensorWorld() * ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            pendingAngularAcceleration_ += FromBt(perMass);
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            rb_->setAngularVelocity(rb_->getAngularVelocity() + perMass * rb_->getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            rb_->setAngularVelocity(rb_->getAngularVelocity() + ToBt(torque) * rb_->getAngularFactor());
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Sync();
    // Written as a negation so that a NaN radius is refused along with zero, which the falloff
    // divides by.
    if (!rb_ || !inWorld_ || appliedKinematic_ || !(radius > 0)) return;
    const Vector3 at = position();
    const float distance = glm::length(at - center);
    if (distance > radius) return;
    // Distance is measured to the true centre, direction from the lowered one. For force 100,
    // radius 10, centre at the origin, modifier 3 and a body at (4, 0, 0), the strength is 60, the
    // direction (0.8, 0.6, 0) and the push (48, 36, 0).
    const float strength = force * std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
    const Vector3 from = center - Vector3(0, upwardsModifier, 0);
    Vector3 direction = at - from;
    const float length = glm::length(direction);
    // A body exactly at the lowered centre is pushed straight up.
    direction = length > 1e-6f ? direction / length : Vector3(0, 1, 0);
    AddForce(direction * strength, mode);
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::Rigidbody, "Rigidbody")
