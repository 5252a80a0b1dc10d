#include "platform/render/bone_follower.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_support::ExpectNear;

// A body standing at x = 10 turned to face +X, with a held object on its right hand.
struct HeldWorld {
    Engine engine{EngineConfig{"", 1}};
    GameObject& model = engine.CreateGameObject("Model");
    HumanoidPose& pose = model.AddComponent<HumanoidPose>();
    GameObject& held = engine.CreateGameObject("Held");
    BoneFollower& follower = held.AddComponent<BoneFollower>();
    HeldWorld() {
        model.transform().SetLocalPosition({10, 0, 0});
        model.transform().SetLocalEulerAngles({0, 90, 0});
        follower.body = Ref<GameObject>(&model);
        follower.localPosition = {0, -0.28f, 0};  // the hand, at the end of the forearm
    }
};

TEST(BoneFollower, FollowsItsBoneThroughThePoseAndTheBodysPlace) {
    HeldWorld w;
    w.engine.Frame(0.02);
    // Arm hanging: the right hand beside the right hip. Facing +X, the body's right is -Z.
    // Shoulder at 1.49 m, upper arm 0.30 m, forearm 0.28 m.
    ExpectNear(w.held.transform().position(), {10, 1.49f - 0.58f, -0.24f}, 1e-3f);

    // The arm raised straight forward: the hand is 0.58 m ahead of the shoulder, and what it holds turns with
    // it.
    w.pose[HumanoidBone::RightUpperArm] = QuaternionFromEuler({-90, 0, 0});
    w.engine.Frame(0.02);
    ExpectNear(w.held.transform().position(), {10.58f, 1.49f, -0.24f}, 1e-3f);
    ExpectNear(w.held.transform().up(), {-1, 0, 0}, 1e-3f);

    // A taller body reaches further: offsets grow with the height.
    w.pose[HumanoidBone::RightUpperArm] = Quaternion(1, 0, 0, 0);
    w.pose.height = 3.6f;
    w.engine.Frame(0.02);
    ExpectNear(w.held.transform().position(), {10, 2 * (1.49f - 0.58f), -0.48f}, 1e-3f);
}

TEST(BoneFollower, WithoutABodyItFollowsTheActiveModelOfItsCharacter) {
    Log::SetConsoleEnabled(false);
    Engine engine{EngineConfig{"", 1}};
    GameObject& player = engine.CreateGameObject("Player");
    auto make = [&](const char* name, float x, bool active) -> GameObject& {
        auto model = std::make_unique<GameObject>(name);
        model->AddComponent<HumanoidPose>();
        model->transform().SetLocalPosition({x, 0, 0});
        model->SetActive(active);
        return player.AddChild(std::move(model));
    };
    GameObject& first = make("Model", 0, false);
    GameObject& second = make("Model 1", 5, true);
    auto held = std::make_unique<GameObject>("Held");
    held->AddComponent<BoneFollower>().localPosition = {0, -0.28f, 0};
    GameObject& hand = player.AddChild(std::move(held));

    engine.Frame(0.02);
    ExpectNear(hand.transform().position(), {5.24f, 0.91f, 0}, 1e-3f);
    // The player picks the other model: the held object goes with it.
    second.SetActive(false);
    first.SetActive(true);
    engine.Frame(0.02);
    ExpectNear(hand.transform().position(), {0.24f, 0.91f, 0}, 1e-3f);

    // With no body at all it is reported and stays where it is.
    first.SetActive(false);
    hand.transform().SetPosition({1, 2, 3});
    engine.Frame(0.02);
    ExpectNear(hand.transform().position(), {1, 2, 3}, 1e-3f);
}

}  // namespace
}  // namespace platform
