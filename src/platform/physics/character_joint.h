#pragma once

#include "platform/physics/joint.h"

namespace platform {

// A ball joint with a cone limit (swing about the two axes across `axis`) and a twist limit about `axis`:
// shoulders, hips, neck of a ragdoll. Angles in degrees.
class CharacterJoint : public Joint {
  public:
    Vector3 swingAxis{0, 1, 0};  // this object's frame; made perpendicular to `axis`
    float lowTwistLimit = -20;   // degrees
    float highTwistLimit = 70;   // degrees
    float swing1Limit = 40;      // degrees, about swingAxis
    float swing2Limit = 40;      // degrees, about the third axis

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    Vector3 secondaryAxis() const override { return swingAxis; }
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody* other,
                                                       const btTransform& inSelf,
                                                       const btTransform& inOther) const override;
};

}  // namespace platform
