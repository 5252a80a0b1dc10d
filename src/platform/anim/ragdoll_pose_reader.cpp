/*
 * Turns the present rotations of physics bone objects into rotations of drawn bones relative to
 * their parents. Capture stores the rest rotations in body space; Read measures the turn since
 * then for each mapped bone, then walks the skeleton from the top to divide out the parent's turn.
 * Capture has to run first, as Read skips bones that were not mapped then.
 */
#include "platform/anim/ragdoll_pose_reader.h"

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {

void RagdollBone::Describe(Fields& f) {
    f("bone", bone);
    f("object", object);
}

namespace {

Quaternion RotationIn(const Transform& body, const GameObject& bone) {
    // Takes the body's own turn out: a body at 90 degrees and a bone at 120 about the same axis
    // give 30.
    return glm::normalize(glm::inverse(body.rotation()) * bone.transform().rotation());
}

}  // namespace

void RagdollPoseReader::Capture(const Transform& body, const std::vector<RagdollBone>& bones) {
    captured_ = true;
    mapped_.fill(false);
    restRotation_.fill(Quaternion(1, 0, 0, 0));
    for (const RagdollBone& b : bones) {
        const GameObject* object = b.object.get();
        const size_t i = static_cast<size_t>(b.bone);
        // The range test keeps HumanoidBone::Count and anything above it from indexing past the
        // arrays.
        if (!object || i >= kCount) continue;
        mapped_[i] = true;
        restRotation_[i] = RotationIn(body, *object);
        if (b.bone == HumanoidBone::Hips)
            hipsRest_ = body.InverseTransformPoint(object->transform().position());
    }
}

void RagdollPoseReader::Read(const Transform& body, const std::vector<RagdollBone>& bones,
                             BodyPose& out) const {
    // How far each drawn bone has turned from rest, in the body's space; a bone without an object turns with
    // its parent.
    out.hipsOffset = Vector3(0, 0, 0);
    std::array<Quaternion, kCount> turned;
    turned.fill(Quaternion(1, 0, 0, 0));
    std::array<bool, kCount> known{};
    for (const RagdollBone& b : bones) {
        const GameObject* object = b.object.get();
        const size_t i = static_cast<size_t>(b.bone);
        if (!object || i >= kCount || !mapped_[i]) continue;
        // The inverse rest stands on the right so that the turn is expressed in body axes and turn
        // * rest gives the present rotation.
        turned[i] = RotationIn(body, *object) * glm::inverse(restRotation_[i]);
        known[i] = true;
        if (b.bone == HumanoidBone::Hips)
            out.hipsOffset = body.InverseTransformPoint(object->transform().position()) - hipsRest_;
    }
    for (size_t i = 0; i < kCount; ++i) {
        const HumanoidBone parent = HumanoidParent(static_cast<HumanoidBone>(i));
        const Quaternion above =
            parent == HumanoidBone::Count ? Quaternion(1, 0, 0, 0) : turned[static_cast<size_t>(parent)];
        if (!known[i]) turned[i] = above;  // parents come first, so `above` is final
        // With the parent turned 30 degrees and this bone 50 about the same axis, the bone gets
        // 20; an unknown bone equals its parent and gets no turn.
        out.bones[i] = glm::normalize(glm::inverse(above) * turned[i]);
    }
}

}  // namespace platform
