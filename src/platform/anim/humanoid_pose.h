#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_type.h"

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

template <>
struct EnumNames<HumanoidBone> {
    static constexpr std::string_view names[] = {
        "Hips",          "Spine",         "Chest",        "Head",         "LeftUpperArm",  "LeftLowerArm",
        "RightUpperArm", "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
};

// The bone each bone hangs from (the hips hang from the body's object: Count). Parents come before children.
constexpr HumanoidBone HumanoidParent(HumanoidBone b) {
    switch (b) {
        case HumanoidBone::Spine:
            return HumanoidBone::Hips;
        case HumanoidBone::Chest:
            return HumanoidBone::Spine;
        case HumanoidBone::Head:
        case HumanoidBone::LeftUpperArm:
        case HumanoidBone::RightUpperArm:
            return HumanoidBone::Chest;
        case HumanoidBone::LeftLowerArm:
            return HumanoidBone::LeftUpperArm;
        case HumanoidBone::RightLowerArm:
            return HumanoidBone::RightUpperArm;
        case HumanoidBone::LeftUpperLeg:
        case HumanoidBone::RightUpperLeg:
            return HumanoidBone::Hips;
        case HumanoidBone::LeftLowerLeg:
            return HumanoidBone::LeftUpperLeg;
        case HumanoidBone::RightLowerLeg:
            return HumanoidBone::RightUpperLeg;
        default:
            return HumanoidBone::Count;
    }
}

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
