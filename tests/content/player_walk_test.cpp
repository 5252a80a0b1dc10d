// The shipped player in the shipped yard: a finger on the on-screen stick walks it, in every direction, and
// the body plays its walk cycle whichever way it goes (a player pushed left or back must not glide standing
// still).
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_poser.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <ostream>

namespace {

using platform::Vector2;
using platform::Vector3;

struct Push {
    const char* name;
    Vector2 stick;         // where the finger holds the stick, -1..1 each way
    Vector3 expectedSide;  // which way the player goes, in the yard's axes (it starts facing +Z)
};

std::ostream& operator<<(std::ostream& os, const Push& p) {
    return os << p.name;
}

class PlayerWalk : public testing::TestWithParam<Push> {};

TEST_P(PlayerWalk, AFingerOnTheStickWalksThePlayerWithItsWalkCycle) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    auto& scenes = engine.Service<platform::SceneManager>();
    ASSERT_TRUE(scenes.LoadSceneNow("Sandbox")) << testing::PrintToString(scenes.lastErrors());
    for (int i = 0; i < 5; ++i) engine.Frame(0.02);
    platform::GameObject* player = engine.FindGameObject("Player");
    ASSERT_NE(player, nullptr);
    platform::GameObject* model = player->Find("Model");
    ASSERT_NE(model, nullptr);
    const Vector3 start = player->transform().position();

    // The stick's centre on the 1920 x 1080 screen, and a drag of most of its radius (160 px).
    auto& script = *engine.Service<platform::Input>().scripted();
    const Vector2 centre(260, 260);
    script.Touch(0, platform::TouchPhase::Began, centre);
    engine.Frame(0.02);
    script.Touch(0, platform::TouchPhase::Moved, centre + GetParam().stick * 150.0f);
    for (int i = 0; i < 40; ++i) engine.Frame(0.02);

    const Vector3 moved = player->transform().position() - start;
    EXPECT_GT(glm::dot(moved, GetParam().expectedSide), 1.0f) << "moved " << moved.x << ", " << moved.z;
    auto* animator = model->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    const std::string state = animator->GetCurrentState(0).name;
    EXPECT_TRUE(state == "Walk" || state == "Run") << "layer 0 is in " << state;
    const auto* poser = model->GetComponent<platform::HumanoidPoser>();
    ASSERT_NE(poser, nullptr);
    EXPECT_GT(poser->cyclePhase(), 0.5f);  // strides taken

    // Let go: the player stops and stands.
    script.Touch(0, platform::TouchPhase::Ended, centre);
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    EXPECT_EQ(std::string(animator->GetCurrentState(0).name), "Idle");
}

INSTANTIATE_TEST_SUITE_P(Sandbox, PlayerWalk,
                         testing::Values(Push{"forward", {0, 1}, {0, 0, 1}},
                                         Push{"back", {0, -1}, {0, 0, -1}}, Push{"left", {-1, 0}, {-1, 0, 0}},
                                         Push{"right", {1, 0}, {1, 0, 0}}),
                         [](const testing::TestParamInfo<Push>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
