#pragma once

#include "platform/anim/humanoid_pose.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {

// Keeps its object on one bone of a drawn humanoid body, so what a character holds moves with the pose: a bat
// swung in the hand, a gun that goes down with the body when it dies. Every LateUpdate (after the animation
// posed the body) the object takes the bone's joint frame in the body's space, times the offset below, as its
// world pose. `localPosition` is metres for a body 1.8 m tall and grows with the pose's height.
//
// Without `body`, the body is the active HumanoidPose under this object's root, looked up again whenever the
// one followed is switched off: a player choosing another character model keeps its weapons in hand.
class BoneFollower : public Behaviour {
  public:
    Ref<GameObject> body;  // the object with the HumanoidPose (the character's model); see above
    HumanoidBone bone = HumanoidBone::RightLowerArm;
    Vector3 localPosition{0, 0, 0};     // in the bone's joint frame
    Vector3 localEulerAngles{0, 0, 0};  // degrees, in the bone's joint frame

    void Describe(Fields& f) override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    HumanoidPose* FindPose();

    Ref<HumanoidPose> pose_;
    bool reported_ = false;
};

}  // namespace platform
