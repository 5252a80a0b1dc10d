#include "platform/render/humanoid_skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

struct BoneShape {
    int parent;      // -1: the object
    Vector3 joint;   // rest offset from the parent's joint, in the parent's frame (metres at 1.8 m)
    Vector3 size;    // the piece's box
    Vector3 centre;  // the piece's centre in the bone's frame
    PrimitiveType mesh;
    bool skin;
};

// In HumanoidBone order; parents come before children.
constexpr std::array<BoneShape, HumanoidSkeleton::kBoneCount> kBones{{
    {-1, {0, 0.95f, 0}, {0.32f, 0.16f, 0.19f}, {0, 0, 0}, PrimitiveType::Box, false},        // Hips
    {0, {0, 0.08f, 0}, {0.29f, 0.22f, 0.17f}, {0, 0.11f, 0}, PrimitiveType::Box, false},     // Spine
    {1, {0, 0.22f, 0}, {0.38f, 0.27f, 0.21f}, {0, 0.13f, 0}, PrimitiveType::Box, false},     // Chest
    {2, {0, 0.30f, 0}, {0.20f, 0.24f, 0.22f}, {0, 0.12f, 0.01f}, PrimitiveType::Box, true},  // Head
    {2,
     {-0.24f, 0.24f, 0},
     {0.10f, 0.30f, 0.10f},
     {0, -0.15f, 0},
     PrimitiveType::Capsule,
     false},                                                                                   // LeftUpperArm
    {4, {0, -0.30f, 0}, {0.09f, 0.28f, 0.09f}, {0, -0.14f, 0}, PrimitiveType::Capsule, true},  // LeftLowerArm
    {2,
     {0.24f, 0.24f, 0},
     {0.10f, 0.30f, 0.10f},
     {0, -0.15f, 0},
     PrimitiveType::Capsule,
     false},  // RightUpperArm
    {6,
     {0, -0.30f, 0},
     {0.09f, 0.28f, 0.09f},
     {0, -0.14f, 0},
     PrimitiveType::Capsule,
     true},  // RightLowerArm
    {0,
     {-0.10f, -0.05f, 0},
     {0.14f, 0.44f, 0.14f},
     {0, -0.22f, 0},
     PrimitiveType::Capsule,
     false},  // LeftUpperLeg
    {8,
     {0, -0.44f, 0},
     {0.12f, 0.46f, 0.12f},
     {0, -0.23f, 0},
     PrimitiveType::Capsule,
     false},  // LeftLowerLeg
    {0,
     {0.10f, -0.05f, 0},
     {0.14f, 0.44f, 0.14f},
     {0, -0.22f, 0},
     PrimitiveType::Capsule,
     false},  // RightUpperLeg
    {10,
     {0, -0.44f, 0},
     {0.12f, 0.46f, 0.12f},
     {0, -0.23f, 0},
     PrimitiveType::Capsule,
     false},  // RightLowerLeg
}};

// The animation side walks the same hierarchy (following a ragdoll's bodies).
constexpr bool ParentsMatchThePose() {
    for (size_t i = 0; i < HumanoidSkeleton::kBoneCount; ++i) {
        const HumanoidBone parent = HumanoidParent(static_cast<HumanoidBone>(i));
        const int expected = parent == HumanoidBone::Count ? -1 : static_cast<int>(parent);
        if (kBones[i].parent != expected) return false;
    }
    return true;
}
static_assert(ParentsMatchThePose());

// The unit meshes: a capsule is 2 tall and 1 wide, so its box scale halves in height.
Vector3 MeshScale(PrimitiveType mesh, const Vector3& size) {
    if (mesh == PrimitiveType::Capsule || mesh == PrimitiveType::Cylinder)
        return {size.x, size.y * 0.5f, size.z};
    return size;
}

const Color& RegionColor(HumanoidBone bone, const HumanoidLook& look) {
    switch (bone) {
        case HumanoidBone::Head:
            return look.head;
        case HumanoidBone::LeftLowerArm:
        case HumanoidBone::RightLowerArm:
            return look.sleeves;
        case HumanoidBone::Hips:
        case HumanoidBone::LeftUpperLeg:
        case HumanoidBone::LeftLowerLeg:
        case HumanoidBone::RightUpperLeg:
        case HumanoidBone::RightLowerLeg:
            return look.trousers;
        default:
            return look.shirt;
    }
}

}  // namespace

void HumanoidSkeleton::JointFrames(const HumanoidPose* pose, std::array<Matrix4, kBoneCount>& out) {
    const float scale = pose ? pose->height / 1.8f : 1.0f;
    for (size_t i = 0; i < kBoneCount; ++i) {
        const BoneShape& b = kBones[i];
        Vector3 joint = b.joint * scale;
        if (i == 0 && pose) joint += pose->hipsOffset;
        const Matrix4 parent = b.parent < 0 ? Matrix4(1.0f) : out[static_cast<size_t>(b.parent)];
        const Quaternion rotation = pose ? pose->boneRotations[i] : Quaternion(1, 0, 0, 0);
        out[i] = glm::translate(parent, joint) * glm::mat4_cast(rotation);
    }
}

void HumanoidSkeleton::Compute(const HumanoidPose* pose, const Color& body, const Color& skin, Parts& out) {
    Compute(pose, HumanoidLook{body, body, skin, skin, 1}, out);
}

void HumanoidSkeleton::Compute(const HumanoidPose* pose, const HumanoidLook& look, Parts& out) {
    std::array<Matrix4, kBoneCount> frames;
    JointFrames(pose, frames);
    const float scale = pose ? pose->height / 1.8f : 1.0f;
    for (size_t i = 0; i < kBoneCount; ++i) {
        const BoneShape& b = kBones[i];
        const auto bone = static_cast<HumanoidBone>(i);
        out[i].mesh = b.mesh;
        out[i].color = RegionColor(bone, look);
        // Bulk widens the pieces but leaves the joints where they are, so weapons and hand targets that
        // follow the joint frames fit every build.
        Vector3 size = b.size * scale;
        if (bone != HumanoidBone::Head) {
            size.x *= look.bulk;
            size.z *= look.bulk;
        }
        out[i].model = glm::scale(glm::translate(frames[i], b.centre * scale), MeshScale(b.mesh, size));
    }
}

}  // namespace platform
