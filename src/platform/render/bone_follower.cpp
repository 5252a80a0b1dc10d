/*
 * Puts an object on one bone of a humanoid body in each late update. The pose is looked up and
 * cached, then its joint frames are computed. The chosen frame, with the offset applied, is
 * carried from body space to world space.
 */
#include "platform/render/bone_follower.h"

#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

namespace platform {

void BoneFollower::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("body", body);
    f("bone", bone);
    f("localPosition", localPosition);
    f("localEulerAngles", localEulerAngles);
}

void BoneFollower::Start() {
    FindPose();
}

// The cached pose serves until it is gone or its object is inactive. With `body` set, only that
// object itself is searched, not its children.
HumanoidPose* BoneFollower::FindPose() {
    HumanoidPose* pose = pose_.get();
    if (pose && pose->gameObject().activeInHierarchy()) return pose;
    if (GameObject* model = body.get()) {
        pose = model->GetComponent<HumanoidPose>();
    } else {
        GameObject* root = gameObject().root();
        pose = root ? root->GetComponentInChildren<HumanoidPose>() : nullptr;
    }
    pose_ = Ref<HumanoidPose>(pose);
    if (!pose && !reported_) {
        // The pose is added by the body's poser when its object wakes; without one there is nothing to
        // follow.
        Log::Error("{}: BoneFollower finds no body with a HumanoidPose to follow; it stays where it is",
                   gameObject().Path());
        // Never reset, so a follower logs this at most once although the lookup repeats every
        // frame.
        reported_ = true;
    }
    return pose;
}

void BoneFollower::LateUpdate() {
    const HumanoidPose* pose = FindPose();
    if (!pose) return;
    const GameObject* model = &pose->gameObject();
    std::array<Matrix4, HumanoidSkeleton::kBoneCount> frames;
    HumanoidSkeleton::JointFrames(pose, frames);
    // A body 0.9 m tall gives 0.5, so an offset of 0.2 m becomes 0.1 m.
    const float scale = pose->height / 1.8f;
    const Matrix4 offset = glm::translate(Matrix4(1.0f), localPosition * scale) *
                           glm::mat4_cast(QuaternionFromEuler(localEulerAngles));
    const Matrix4 local = frames[static_cast<size_t>(bone)] * offset;
    const Transform& space = model->transform();
    // The height scale went into the offset's translation only, so `offset` brings no scaling into
    // this rotation.
    const Quaternion turn = glm::quat_cast(glm::mat3(local));
    transform().SetPositionAndRotation(space.TransformPoint(Vector3(local[3])),
                                       glm::normalize(space.rotation() * turn));
}

GRIDLOCK_REGISTER_COMPONENT(BoneFollower)

}  // namespace platform
