#pragma once

#include "platform/anim/body_pose.h"
#include "platform/anim/humanoid_pose_kind.h"
#include "platform/anim/ragdoll_bone.h"
#include "platform/anim/ragdoll_pose_reader.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

namespace platform {

class AimConstraint;
class Animator;
class HumanoidPose;
class Rig;
class TwoBoneIKConstraint;

// An explicit pose for a state, where the state's name does not say it (see PoseKindFromStateName).
struct StatePose {
    std::string state;
    HumanoidPoseKind pose = HumanoidPoseKind::Idle;
    void Describe(Fields& f);
};

// Writes the HumanoidPose on its object every frame (after the animators moved) from the Animator on the same
// object (or above it): layer 0's state poses the whole body (walk and run cycles advance with the speed
// parameter), higher layers with weight lay their upper-body actions (aim, reload, swing, throw) over it by
// that weight, the arm rig's constraints point the arms at the aim target, and a death state on any layer
// lays the body on its back. Adds a HumanoidPose when the object has none.
//
// With ragdollBones set, the bone objects' rest pose is taken at the first pose; while the hips object's
// Rigidbody is simulated (not kinematic), or while the Animator is switched off or missing (a ragdoll frozen
// in its fallen pose keeps lying the way it fell), the drawn body follows those objects instead of the
// animator, easing over to them in ragdollBlendTime.
class HumanoidPoser : public Component {
  public:
    std::string speedParameter = "Speed";
    float defaultSpeed = 1;            // used when the controller has no such float parameter
    float walkCyclesPerSecond = 1.1f;  // strides at a speed parameter of 1
    float runCyclesPerSecond = 1.5f;
    float deathFallTime = 0.6f;  // seconds from standing to lying
    float smoothTime = 0.08f;    // seconds; eases instant state changes (0: none)
    std::vector<StatePose> statePoses;
    std::vector<RagdollBone> ragdollBones;
    float ragdollBlendTime = 0.15f;  // seconds from the animated pose to the bodies' (0: at once)
    // Found below this object at the first pose when left empty.
    Ref<Rig> rig;
    Ref<AimConstraint> aimConstraint;
    Ref<TwoBoneIKConstraint> leftHandIK;

    void Describe(Fields& f) override;

    // The animation service calls this after every animator advanced.
    void UpdatePose(float deltaTime);

    HumanoidPoseKind bodyKind() const { return bodyKind_; }
    // The bone objects pose the body (see above).
    bool followingRagdoll() const { return following_; }
    float cyclePhase() const { return cyclePhase_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    HumanoidPoseKind KindOf(const std::string& stateName) const;
    BodyPose TargetPose(Animator& animator, PoseInputs& in, float dt);
    Vector3 AimDirection() const;
    bool RagdollInCharge(const Animator* animator) const;
    void FollowRagdoll(float dt);

    Ref<HumanoidPose> pose_;
    BodyPose current_;
    bool hasCurrent_ = false;
    bool lookedForRig_ = false;
    HumanoidPoseKind bodyKind_ = HumanoidPoseKind::Idle;
    float cyclePhase_ = 0;
    float clock_ = 0;
    float deathTime_ = 0;
    RagdollPoseReader ragdoll_;
    BodyPose followFrom_;
    bool following_ = false;
    float followTime_ = 0;
};

}  // namespace platform
