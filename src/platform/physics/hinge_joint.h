#pragma once

#include "platform/physics/joint.h"

namespace platform {

// A hinge about `axis` (knees, elbows, doors), optionally limited. Angles in degrees.
class HingeJoint : public Joint {
  public:
    bool useLimits = true;
    float minLimit = -90;  // degrees
    float maxLimit = 0;    // degrees

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody* other,
                                                       const btTransform& inSelf,
                                                       const btTransform& inOther) const override;
};

}  // namespace platform
