#pragma once

#include "platform/anim/humanoid_pose.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {

// Keeps its object on one bone of a drawn humanoid body, so what a character holds moves with the pose: a bat
// swung in the hand, a gun that goes down with the body when it dies. Every LateUpdate (after the animation
// posed the body) the object takes the bone's joint frame in `body`'s space, times the offset below, as its
// world pose. `localPosition` is metres for a body 1.8 m tall and grows with the pose's height.
class BoneFollower : public Behaviour {
  public:
    Ref<GameObject> body;  // the object with the HumanoidPose (the character's model)
    HumanoidBone bone = HumanoidBone::RightLowerArm;
    Vector3 localPosition{0, 0, 0};     // in the bone's joint frame
    Vector3 localEulerAngles{0, 0, 0};  // degrees, in the bone's joint frame

    void Describe(Fields& f) override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    Ref<HumanoidPose> pose_;
};

}  // namespace platform
