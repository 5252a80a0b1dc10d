#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"

#include <array>
#include <cstddef>

namespace platform {

// The joints of the low-poly humanoid every character is drawn as.
enum class HumanoidBone : size_t {
    Hips,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    Count
};

// The current pose of a character's body: local rotations of each bone relative to its rest pose and an
// offset of the hips (bobbing, crouching, lying dead). Written each frame by the animation side from the
// controller's state; read by the renderer. A plain data component so the two sides meet only here.
class HumanoidPose : public Component {
  public:
    std::array<Quaternion, static_cast<size_t>(HumanoidBone::Count)> boneRotations;
    Vector3 hipsOffset{0, 0, 0};
    float height = 1.8f;  // metres, feet to the top of the head

    HumanoidPose() { boneRotations.fill(Quaternion(1, 0, 0, 0)); }
    Quaternion& operator[](HumanoidBone b) { return boneRotations[static_cast<size_t>(b)]; }
    const Quaternion& operator[](HumanoidBone b) const { return boneRotations[static_cast<size_t>(b)]; }
};

}  // namespace platform
