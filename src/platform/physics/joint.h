#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// Ties the body on this object to `connectedBody` (or to the world when empty) at `anchor`. The joint frame's
// main axis is `axis`; both are in this object's frame. The two bodies do not collide with each other.
// The world makes the constraint as soon as both bodies have their Bullet bodies (a character's bones have
// theirs while they stand in its kinematic group) and puts it into the world once both are simulated; a body
// going back into a group takes its joints out again and keeps them for the next time.
class Joint : public Component {
  public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};  // metres, this object's frame
    Vector3 axis{1, 0, 0};    // this object's frame

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    // The constraint is in the world: both bodies are simulated and held together.
    bool connected() const { return inWorld_; }

    // Engine-internal: the constraint between `self` and `other` (nullptr: the world) with the joint frame
    // given in each body's space.
    virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody* other,
                                                               const btTransform& inSelf,
                                                               const btTransform& inOther) const = 0;
    // The frame's second axis (perpendicular to `axis`), this object's frame.
    virtual Vector3 secondaryAxis() const { return {0, 1, 0}; }

  protected:
    Joint();
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool inWorld_ = false;
    // The Bullet bodies the constraint was made for: it holds them by reference, so another pair (a body
    // made anew) needs a constraint of its own.
    const btRigidBody* builtSelf_ = nullptr;
    const btRigidBody* builtOther_ = nullptr;
    Rigidbody* self_ = nullptr;
    Rigidbody* other_ = nullptr;
    bool registered_ = false;
    size_t listIndex_ = 0;  // in the world's joint list
    // The joint frame in each body's space, fixed when the joint first connects (so a ragdoll that
    // switches from animated to simulated keeps its rest frames).
    bool framesMade_ = false;
    Vector3 selfFramePosition_{0, 0, 0};
    Quaternion selfFrameRotation_{1, 0, 0, 0};
    Vector3 otherFramePosition_{0, 0, 0};
    Quaternion otherFrameRotation_{1, 0, 0, 0};
    const Rigidbody* framesOther_ = nullptr;
    Ref<Rigidbody> frameSelf_;  // the body the frames were made for
};

}  // namespace platform
