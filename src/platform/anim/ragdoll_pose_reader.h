#pragma once

#include "platform/anim/body_pose.h"
#include "platform/anim/ragdoll_bone.h"

#include <array>
#include <vector>

namespace platform {

class Transform;

// Turns the bone objects of a ragdoll into a body pose. The rest pose is taken once, while the bodies stand
// as authored (the drawn skeleton's rest: feet at the origin, facing +Z, limbs hanging); afterwards each
// drawn bone turns by as much as its bone object turned since then, relative to the nearest mapped bone above
// it, and the hips move as far as the hips object moved. Everything is measured in the space of `body`, the
// object the renderer draws in. Bones without an object (or whose object is gone) keep their rest rotation
// relative to their parent.
class RagdollPoseReader {
  public:
    bool captured() const { return captured_; }
    void Capture(const Transform& body, const std::vector<RagdollBone>& bones);
    void Read(const Transform& body, const std::vector<RagdollBone>& bones, BodyPose& out) const;

  private:
    static constexpr size_t kCount = static_cast<size_t>(HumanoidBone::Count);
    std::array<Quaternion, kCount> restRotation_{};
    std::array<bool, kCount> mapped_{};
    Vector3 hipsRest_{0, 0, 0};
    bool captured_ = false;
};

}  // namespace platform
