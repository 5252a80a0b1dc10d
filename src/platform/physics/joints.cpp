// Joint registration and the two joint kinds.
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace platform {
namespace {

float Radians(float degrees) {
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

std::string Where(const Component& c, const char* field) {
    return c.gameObject().Path() + ": " + std::string(c.TypeName()) + "." + field;
}

}  // namespace

// The constructor and destructor are defined here, where the Bullet header makes btTypedConstraint
// complete, because the unique_ptr in constraint_ needs the full type to delete it.
Joint::Joint() = default;

Joint::~Joint() {
    // world_ stays set after OnDisable, so registered_ is tested as well; a joint that was never
    // enabled has a null world_ and skips the call.
    if (registered_ && world_) world_->RemoveJoint(*this);
}

void Joint::Describe(Fields& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("axis", axis);
}

bool Joint::Validate(std::vector<std::string>& errors) const {
    // Only the direction matters here: {0, 2, 0} passes without being unit length, while {0, 0, 0}
    // is refused.
    if (glm::length(axis) < 1e-6f) {
        errors.push_back(Where(*this, "axis") + " must not be zero");
        return false;
    }
    return true;
}

void Joint::OnEnable() {
    world_ = &engine().Service<PhysicsWorld>();
    world_->AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void CharacterJoint::Describe(Fields& f) {
    Joint::Describe(f);
    f("swingAxis", swingAxis);
    f("lowTwistLimit", lowTwistLimit);
    f("highTwistLimit", highTwistLimit);
    f("swing1Limit", swing1Limit);
    f("swing2Limit", swing2Limit);
}

bool CharacterJoint::Validate(std::vector<std::string>& errors) const {
    // The base result is carried on instead of returned early, so a zero axis and bad limits are
    // reported by the same call.
    bool ok = Joint::Validate(errors);
    if (lowTwistLimit > highTwistLimit) {
        errors.push_back(Where(*this, "lowTwistLimit") + " is above highTwistLimit");
        ok = false;
    }
    if (swing1Limit < 0 || swing2Limit < 0) {
        errors.push_back(Where(*this, "swing1Limit") + " and swing2Limit must be 0 or more");
        ok = false;
    }
    return ok;
}

std::unique_ptr<btTypedConstraint> CharacterJoint::BuildConstraint(btRigidBody& self, btRigidBody* other,
                                                                   const btTransform& inSelf,
                                                                   const btTransform& inOther) const {
    std::unique_ptr<btConeTwistConstraint> c;
    if (other) {
        c = std::make_unique<btConeTwistConstraint>(self, *other, inSelf, inOther);
    } else {
        c = std::make_unique<btConeTwistConstraint>(self, inSelf);
    }
    // The constraint takes a single twist span that applies both ways, so the larger magnitude is
    // used: limits of -20 and 70 allow 70 degrees in either direction.
    const float twist = std::max(std::abs(lowTwistLimit), std::abs(highTwistLimit));
    // Bullet's swing span 1 turns about the frame's Z axis and span 2 about its Y axis.
    c->setLimit(Radians(std::max(0.0f, swing2Limit)), Radians(std::max(0.0f, swing1Limit)), Radians(twist));
    return c;
}

void HingeJoint::Describe(Fields& f) {
    Joint::Describe(f);
    f("useLimits", useLimits);
    f("minLimit", minLimit);
    f("maxLimit", maxLimit);
}

bool HingeJoint::Validate(std::vector<std::string>& errors) const {
    bool ok = Joint::Validate(errors);
    // Inverted limits are accepted while useLimits is off, since BuildConstraint does not read
    // them then.
    if (useLimits && minLimit > maxLimit) {
        errors.push_back(Where(*this, "minLimit") + " is above maxLimit");
        ok = false;
    }
    return ok;
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& self, btRigidBody* other,
                                                               const btTransform& inSelf,
                                                               const btTransform& inOther) const {
    // Bullet hinges turn about the frame's Z axis; our frames put `axis` on X, so turn the frames.
    btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    std::unique_ptr<btHingeConstraint> c;
    if (other) {
        // toZ is multiplied on the right so that it turns within the joint frame: a quarter turn
        // about Y carries local Z (0, 0, 1) to (1, 0, 0), the X that holds `axis`. Both bodies'
        // frames get the same turn, which keeps them matched.
        c = std::make_unique<btHingeConstraint>(self, *other, inSelf * toZ, inOther * toZ);
    } else {
        c = std::make_unique<btHingeConstraint>(self, inSelf * toZ);
    }
    // Bullet treats a low limit above the high one as no limit, so an inverted range is collapsed
    // onto minLimit: 10 and -5 become 10 and 10, a locked hinge. Without this call the hinge turns
    // freely.
    if (useLimits) c->setLimit(Radians(minLimit), Radians(std::max(minLimit, maxLimit)));
    return c;
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::CharacterJoint, "CharacterJoint")
GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::HingeJoint, "HingeJoint")
