#include "physics_fixture.h"

#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"

namespace platform::physics_test {
namespace {

class Ragdoll : public PhysicsFixture {};

// A chain of ten capsule bones, each a child object with its own body jointed to its parent's, dropped from
// a bent pose onto the ground.
TEST_F(Ragdoll, TenJointedBodiesFallAndStayJointed) {
    Ground();
    constexpr int kBones = 10;
    constexpr float kLength = 0.4f;
    auto root = std::make_unique<GameObject>("Bone0");
    root->transform().SetLocalPosition({0, 3, 0});
    root->transform().SetLocalEulerAngles({0, 0, 30});
    GameObject* parent = root.get();
    std::vector<GameObject*> bones{parent};
    for (int i = 1; i < kBones; ++i) {
        auto bone = std::make_unique<GameObject>("Bone" + std::to_string(i));
        bone->transform().SetLocalPosition({kLength, 0, 0});
        bone->transform().SetLocalEulerAngles({0, 0, i % 2 ? 20.0f : -15.0f});
        GameObject* raw = bone.get();
        parent->AddChild(std::move(bone));
        bones.push_back(raw);
        parent = raw;
    }
    for (int i = 0; i < kBones; ++i) {
        GameObject& b = *bones[i];
        b.AddComponent<Rigidbody>().mass = 2;
        auto& shape = b.AddComponent<CapsuleCollider>();
        shape.direction = 0;
        shape.radius = 0.08f;
        shape.height = kLength;
        shape.center = {kLength / 2, 0, 0};
        if (i == 0) continue;
        Joint* joint;
        if (i % 3 == 0) {
            auto& hinge = b.AddComponent<HingeJoint>();
            hinge.axis = {0, 0, 1};
            hinge.minLimit = -60;
            hinge.maxLimit = 60;
            joint = &hinge;
        } else {
            joint = &b.AddComponent<CharacterJoint>();
        }
        joint->connectedBody = bones[i - 1]->GetComponent<Rigidbody>();
        joint->anchor = {0, 0, 0};
    }
    engine.AddRoot(std::move(root));
    Steps(2);
    for (int i = 1; i < kBones; ++i) {
        ASSERT_TRUE(bones[i]->GetComponent<Joint>()->connected()) << i;
    }
    const float startY = bones[0]->transform().position().y;
    // The joint sits at the child's origin, which is the tip of the parent bone.
    auto widestJoint = [&] {
        float gap = 0;
        for (int i = 1; i < kBones; ++i) {
            const Vector3 tip = bones[i - 1]->transform().TransformPoint({kLength, 0, 0});
            gap = std::max(gap, glm::length(bones[i]->transform().position() - tip));
        }
        return gap;
    };
    float falling = 0, landing = 0, resting = 0;
    for (int step = 0; step < 200; ++step) {
        Steps(1);
        const float gap = widestJoint();
        (step < 30    ? falling
         : step < 100 ? landing
                      : resting) = std::max(step < 30    ? falling
                                            : step < 100 ? landing
                                                         : resting,
                                            gap);
    }
    EXPECT_LT(bones[0]->transform().position().y, startY - 1.5f);  // it fell
    EXPECT_LT(falling, 0.01f);
    EXPECT_LT(landing, kLength / 2);  // the impact stretches joints for a few steps, never apart
    EXPECT_LT(resting, 0.01f);
    for (GameObject* b : bones) EXPECT_GT(b->transform().position().y, 0.0f);  // nothing through the floor
}

}  // namespace
}  // namespace platform::physics_test
