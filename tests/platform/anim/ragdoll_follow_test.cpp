// The drawn body follows a ragdoll's bone objects once they are simulated (or the animator is off), and the
// animator keeps the body while the bones are kinematic.
#include "anim_test_world.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/anim/humanoid_poser.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

const char* kIdle = R"({"layers": [{"name": "Base", "states": [
    {"name": "Idle", "clip": {"name": "Idle", "length": 2, "loop": true}}]}]})";

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

Quaternion Turn(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// A body turned and moved in the world (so the poser must measure in its own space) with hips, a left leg
// below them and a left arm hung straight from the hips (the drawn spine and chest have no object).
struct RagdollBody {
    Engine engine;
    Animator* animator = nullptr;
    HumanoidPoser* poser = nullptr;
    HumanoidPose* pose = nullptr;
    GameObject* hips = nullptr;
    GameObject* leg = nullptr;
    GameObject* arm = nullptr;
    const Quaternion rootRotation = Turn(90, {0, 1, 0});

    GameObject* Bone(GameObject& parent, const char* name, const Vector3& local) {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(local);
        auto& body = o->AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        body.constraints = RigidbodyConstraints::FreezeAll;
        o->AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
        return &parent.AddChild(std::move(o));
    }

    RagdollBody() {
        animator = &anim_test::AddAnimated(engine, kIdle);
        GameObject& root = animator->gameObject();
        root.transform().SetPosition({5, 0, 2});
        root.transform().SetRotation(rootRotation);
        poser = &root.AddComponent<HumanoidPoser>();
        poser->smoothTime = 0;
        poser->ragdollBlendTime = 0;
        pose = root.GetComponent<HumanoidPose>();
        hips = Bone(root, "Hips", {0, 0.95f, 0});
        leg = Bone(*hips, "LeftUpperLeg", {-0.1f, -0.05f, 0});
        arm = Bone(*hips, "LeftUpperArm", {-0.24f, 0.54f, 0});
        poser->ragdollBones = {
            {HumanoidBone::Hips, hips}, {HumanoidBone::LeftUpperLeg, leg}, {HumanoidBone::LeftUpperArm, arm}};
        engine.Frame(0.02);  // the rest pose is taken
    }

    // Lays the bones down: the hips on their back 0.2 m above the ground and 0.3 m ahead, the leg bent up
    // from them, the arm swung out sideways.
    static inline const Quaternion kHips = Turn(-90, {1, 0, 0});
    static inline const Quaternion kLeg = Turn(-40, {1, 0, 0});
    static inline const Quaternion kArm = Turn(-30, {0, 0, 1});
    void LayDown() {
        hips->transform().SetPosition(animator->transform().TransformPoint({0, 0.2f, 0.3f}));
        hips->transform().SetRotation(rootRotation * kHips);
        leg->transform().SetRotation(rootRotation * kHips * kLeg);
        arm->transform().SetRotation(rootRotation * kHips * kArm);
    }
};

TEST(RagdollFollow, KinematicBonesUnderARunningAnimatorLeaveItsPose) {
    RagdollBody b;
    const Quaternion standing = (*b.pose)[HumanoidBone::Hips];
    b.LayDown();
    b.engine.Frame(0.02);
    EXPECT_FALSE(b.poser->followingRagdoll());
    EXPECT_LT(AngleBetween((*b.pose)[HumanoidBone::Hips], standing), 2.0f);
    EXPECT_LT(AngleBetween((*b.pose)[HumanoidBone::LeftUpperLeg], Quaternion(1, 0, 0, 0)), 10.0f);
    EXPECT_LT(glm::length(b.pose->hipsOffset), 0.1f);
}

TEST(RagdollFollow, SimulatedHipsOrASwitchedOffAnimatorHandTheBodyToTheBones) {
    for (const bool animatorOff : {false, true}) {
        SCOPED_TRACE(animatorOff ? "animator off, bones kinematic" : "hips simulated");
        RagdollBody b;
        if (animatorOff)
            b.animator->SetEnabled(false);
        else
            b.hips->GetComponent<Rigidbody>()->isKinematic = false;
        b.LayDown();
        b.engine.Frame(0.02);
        ASSERT_TRUE(b.poser->followingRagdoll());
        const HumanoidPose& p = *b.pose;
        EXPECT_LT(AngleBetween(p[HumanoidBone::Hips], RagdollBody::kHips), 0.5f);
        // Each limb relative to the bone above it; the arm skips the drawn spine and chest, which stay put.
        EXPECT_LT(AngleBetween(p[HumanoidBone::LeftUpperLeg], RagdollBody::kLeg), 0.5f);
        EXPECT_LT(AngleBetween(p[HumanoidBone::LeftUpperArm], RagdollBody::kArm), 0.5f);
        EXPECT_LT(AngleBetween(p[HumanoidBone::Spine], Quaternion(1, 0, 0, 0)), 0.5f);
        EXPECT_LT(AngleBetween(p[HumanoidBone::Chest], Quaternion(1, 0, 0, 0)), 0.5f);
        // Unmapped bones below a mapped one keep their rest relative to it.
        EXPECT_LT(AngleBetween(p[HumanoidBone::LeftLowerLeg], Quaternion(1, 0, 0, 0)), 0.5f);
        const Vector3 expected = Vector3(0, 0.2f, 0.3f) - Vector3(0, 0.95f, 0);
        EXPECT_LT(glm::length(p.hipsOffset - expected), 1e-3f)
            << p.hipsOffset.x << " " << p.hipsOffset.y << " " << p.hipsOffset.z;
    }
}

TEST(RagdollFollow, EasesOverToTheBonesAndBackToTheAnimatorWhenTheyAreKinematicAgain) {
    RagdollBody b;
    b.poser->ragdollBlendTime = 0.1f;
    Rigidbody& hipsBody = *b.hips->GetComponent<Rigidbody>();
    hipsBody.isKinematic = false;
    b.LayDown();
    b.engine.Frame(0.05);
    EXPECT_NEAR(AngleBetween((*b.pose)[HumanoidBone::Hips], Quaternion(1, 0, 0, 0)), 45, 3);
    EXPECT_NEAR(b.pose->hipsOffset.y, -0.375f, 0.01f);
    b.engine.Frame(0.05);
    EXPECT_LT(AngleBetween((*b.pose)[HumanoidBone::Hips], RagdollBody::kHips), 0.5f);
    // Back under a running animator (a character revived) the animator poses the body again.
    hipsBody.isKinematic = true;
    b.engine.Frame(0.02);
    EXPECT_FALSE(b.poser->followingRagdoll());
    EXPECT_LT(AngleBetween((*b.pose)[HumanoidBone::Hips], Quaternion(1, 0, 0, 0)), 2.0f);
}

}  // namespace
}  // namespace platform
