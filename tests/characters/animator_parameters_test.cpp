// A character whose animation controller lacks a parameter its behaviour sets does not load: the error
// names the scene, the controller and the parameter. The shipped scenes load (the scenario scripts).
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {
namespace {

TEST(AnimatorParameters, AControllerWithoutAParameterTheGameSetsIsAContentError) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine{platform::EngineConfig{std::string(GRIDLOCK_TEST_FIXTURES) + "/bad_content", 1}};
    auto& scenes = engine.Service<platform::SceneManager>();
    EXPECT_FALSE(scenes.LoadSceneNow("Enemy Without Shoot"));
    std::string all;
    for (const std::string& e : scenes.lastErrors()) all += e + "\n";
    EXPECT_NE(all.find("Enemy Without Shoot.json"), std::string::npos) << all;
    EXPECT_NE(all.find("Runner"), std::string::npos) << all;
    EXPECT_NE(all.find("\"Shoot\""), std::string::npos) << all;
    EXPECT_NE(all.find("EnemyStateManager"), std::string::npos) << all;
    EXPECT_EQ(all.find("\"Run\""), std::string::npos) << "the parameter it has is not reported: " << all;
    EXPECT_EQ(engine.FindGameObject("Enemy"), nullptr) << "nothing of the scene is entered";
}

}  // namespace
}  // namespace game::test
