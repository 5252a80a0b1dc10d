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
        shape.SetDirection(0);
        shape.SetRadius(0.08f);
        shape.SetHeight(kLength);
        shape.SetCenter({kLength / 2, 0, 0});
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
    // Bones used to bump into their neighbours' shapes while falling and to be moved to the ground one by
    // one at the impact, which opened the joints by up to 0.15 m.
    EXPECT_LT(falling, 0.002f);
    EXPECT_LT(landing, kLength / 4);  // the impact still stretches joints a little for a few steps
    EXPECT_LT(resting, 0.01f);
    for (GameObject* b : bones) EXPECT_GT(b->transform().position().y, 0.0f);  // nothing through the floor
    // Settled, the whole chain sleeps (a dead body in the street costs next to nothing), where it lay.
    Steps(300);
    const Vector3 lying = bones[5]->transform().position();
    for (GameObject* b : bones) EXPECT_TRUE(b->GetComponent<Rigidbody>()->IsSleeping()) << b->name();
    Steps(50);
    EXPECT_EQ(bones[5]->transform().position(), lying);
}

// Two upright bones overlapping at their joint, flung sideways at a thin wall they would pass in one step:
// when one bone's sweep finds the wall, the pair moves up to it together, and stays jointed.
TEST_F(Ragdoll, FastJointedBodiesStopAtAThinWall) {
    Box("Wall", {3, 1, 0}, {0.1f, 4, 4});
    constexpr float kLength = 0.4f;
    auto lower = std::make_unique<GameObject>("Lower");
    lower->transform().SetLocalPosition({0, 0.5f, 0});
    auto upper = std::make_unique<GameObject>("Upper");
    upper->transform().SetLocalPosition({0, kLength, 0});
    GameObject* bones[] = {lower.get(), upper.get()};
    lower->AddChild(std::move(upper));
    for (GameObject* b : bones) {
        b->AddComponent<Rigidbody>().useGravity = false;
        auto& shape = b->AddComponent<CapsuleCollider>();
        shape.SetDirection(1);
        shape.SetRadius(0.08f);
        shape.SetHeight(kLength + 0.08f);
        shape.SetCenter({0, kLength / 2, 0});
    }
    bones[1]->AddComponent<CharacterJoint>().connectedBody = bones[0]->GetComponent<Rigidbody>();
    engine.AddRoot(std::move(lower));
    Steps(1);
    ASSERT_TRUE(bones[1]->GetComponent<Joint>()->connected());
    for (GameObject* b : bones) b->GetComponent<Rigidbody>()->SetVelocity({40, 0, 0});  // 0.8 m a step
    Steps(10);
    for (GameObject* b : bones) {
        EXPECT_LT(b->transform().position().x, 3.0f) << b->name();
        EXPECT_GT(b->transform().position().x, 2.5f) << b->name();  // it got there, it did not stop short
    }
    Steps(50);
    const Vector3 tip = bones[0]->transform().TransformPoint({0, kLength, 0});
    EXPECT_LT(glm::length(bones[1]->transform().position() - tip), 0.01f);  // still one pair
}

}  // namespace
}  // namespace platform::physics_test
