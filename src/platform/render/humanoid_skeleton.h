#pragma once

#include "platform/anim/humanoid_pose.h"
#include "platform/render/body_part.h"
#include "platform/render/humanoid_look.h"

#include <array>

namespace platform {

// The jointed low-poly body: where each bone's joint sits in the rest pose, which way it hangs and how big
// its piece is, for a body 1.8 m tall (scaled to the pose's height). Object space: feet at the origin,
// facing +Z, the character's left on -X.
class HumanoidSkeleton {
  public:
    static constexpr size_t kBoneCount = static_cast<size_t>(HumanoidBone::Count);
    using Parts = std::array<BodyPart, kBoneCount>;

    // Poses every piece; `pose` may be null (the rest pose). Colours: body for the trunk and limbs, skin for
    // the head and lower arms.
    static void Compute(const HumanoidPose* pose, const Color& body, const Color& skin, Parts& out);
    // The same, dressed: each region takes its colour from the look, and the pieces are as broad as its bulk.
    static void Compute(const HumanoidPose* pose, const HumanoidLook& look, Parts& out);
    // The joint frame of each bone (object space), for tests and attachments (weapons in hand).
    static void JointFrames(const HumanoidPose* pose, std::array<Matrix4, kBoneCount>& out);
};

}  // namespace platform
