#pragma once

#include "platform/anim/humanoid_pose.h"
#include "platform/scene/ref.h"

namespace platform {

class Fields;
class GameObject;

// One drawn bone and the physics bone object whose turning it copies while the body is a ragdoll.
struct RagdollBone {
    HumanoidBone bone = HumanoidBone::Hips;
    Ref<GameObject> object;
    void Describe(Fields& f);
};

}  // namespace platform
