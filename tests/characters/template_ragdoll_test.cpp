// The test character from the game's own content dies and its drawn body falls with its bones.
#include "characters/health_manager.h"
#include "core/event_manager.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/anim/humanoid_poser.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace game::test {
namespace {

using platform::GameObject;
using platform::HumanoidBone;
using platform::HumanoidSkeleton;
using platform::Vector3;

Vector3 Joint(const platform::HumanoidPose& pose, HumanoidBone bone) {
    std::array<platform::Matrix4, HumanoidSkeleton::kBoneCount> frames;
    HumanoidSkeleton::JointFrames(&pose, frames);
    return Vector3(frames[static_cast<size_t>(bone)][3]);
}

Vector3 Up(const platform::HumanoidPose& pose, HumanoidBone bone) {
    std::array<platform::Matrix4, HumanoidSkeleton::kBoneCount> frames;
    HumanoidSkeleton::JointFrames(&pose, frames);
    return glm::normalize(Vector3(frames[static_cast<size_t>(bone)] * platform::Vector4(0, 1, 0, 0)));
}

TEST(TemplateRagdoll, TheDrawnBodyOfAKilledTestCharacterLiesOnTheGroundWithItsBones) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    auto board = std::make_unique<GameObject>("EventManager");
    board->AddComponent<EventManager>();
    engine.AddRoot(std::move(board));
    auto ground = std::make_unique<GameObject>("Ground");
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->SetLayer(platform::Layers::NameToLayer("Ground"));
    ground->AddComponent<platform::BoxCollider>().SetSize({50, 1, 50});
    engine.AddRoot(std::move(ground));

    const auto original = platform::LoadTemplate("TestCharacter");
    ASSERT_TRUE(original);
    // Turned and away from the origin, so the body's own space matters.
    GameObject* character =
        platform::Instantiate(original, {3, 0, -2}, glm::angleAxis(1.0f, Vector3(0, 1, 0)));
    ASSERT_NE(character, nullptr);
    GameObject& model = *character->Find("Model");
    const auto& pose = *model.GetComponent<platform::HumanoidPose>();
    const auto& poser = *model.GetComponent<platform::HumanoidPoser>();
    EXPECT_EQ(poser.ragdollBones.size(), 11u) << "every bone object is mapped";
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_FALSE(poser.followingRagdoll());
    EXPECT_GT(Joint(pose, HumanoidBone::Head).y, 1.4f);

    character->GetComponent<HealthManager>()->TakeDamage(1000);
    for (int i = 0; i < 100; ++i) engine.Frame(0.02);  // 2 s, before the body freezes and sinks

    EXPECT_TRUE(poser.followingRagdoll());
    EXPECT_LT(pose.hipsOffset.y, -0.6f) << "the hips came down from 0.95 m to near the ground";
    EXPECT_LT(Joint(pose, HumanoidBone::Hips).y, 0.35f);
    EXPECT_LT(Joint(pose, HumanoidBone::Head).y, 0.5f);
    EXPECT_LT(Up(pose, HumanoidBone::Chest).y, 0.5f) << "the trunk is no longer upright";
    // The drawn head lies where the head's body lies (the drawn skeleton is a little taller than the bodies).
    const Vector3 head =
        model.transform().InverseTransformPoint(character->Find("Hips/Chest/Head")->transform().position());
    EXPECT_LT(glm::length(Joint(pose, HumanoidBone::Head) - head), 0.25f);

    // Frozen and sinking with the character (bones kinematic again, the animator still off) it stays lying.
    const float lyingHips = Joint(pose, HumanoidBone::Hips).y;
    for (int i = 0; i < 75; ++i) engine.Frame(0.02);  // 3.5 s
    EXPECT_LT(character->transform().position().y, -0.1f) << "sinking";
    EXPECT_TRUE(poser.followingRagdoll());
    EXPECT_NEAR(Joint(pose, HumanoidBone::Hips).y, lyingHips, 0.05f);
}

}  // namespace
}  // namespace game::test
