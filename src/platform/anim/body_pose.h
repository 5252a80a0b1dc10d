#pragma once

#include "platform/anim/humanoid_pose.h"
#include "platform/anim/humanoid_pose_kind.h"
#include "platform/math/types.h"

#include <array>

namespace platform {

// A pose being put together before it is written to the HumanoidPose component.
struct BodyPose {
    std::array<Quaternion, static_cast<size_t>(HumanoidBone::Count)> bones;
    Vector3 hipsOffset{0, 0, 0};

    BodyPose() { bones.fill(Quaternion(1, 0, 0, 0)); }
    Quaternion& operator[](HumanoidBone b) { return bones[static_cast<size_t>(b)]; }
    const Quaternion& operator[](HumanoidBone b) const { return bones[static_cast<size_t>(b)]; }
};

// What the pose of a kind depends on.
struct PoseInputs {
    float cyclePhase = 0;           // walk/run cycles done (the fraction is where in the stride)
    float speed = 0;                // the speed parameter
    float stateTime = 0;            // normalized time of the state (0..1 over a one-shot action)
    float clock = 0;                // seconds, for idle breathing
    Vector3 aimDirection{0, 0, 1};  // in the body's own space
    float height = 1.8f;            // metres
};

// The pose library: rotations are relative to the rest pose (standing, arms hanging), in the engine's Euler
// convention, so a limb hanging down swings forward with negative pitch.
BodyPose PoseOf(HumanoidPoseKind kind, const PoseInputs& in);

// Bones an upper-body action owns (chest, head and both arms).
bool IsUpperBodyBone(HumanoidBone bone);
// Moves `into` toward `pose` by `weight` (0..1), all bones or the upper body only.
void BlendPose(BodyPose& into, const BodyPose& pose, float weight, bool upperBodyOnly);
// The arms pointing along `aimDirection`: right arm by `aimWeight`, left arm reaching across by
// `reachWeight`.
void ApplyAim(BodyPose& pose, const Vector3& aimDirection, float aimWeight, float reachWeight);

}  // namespace platform
