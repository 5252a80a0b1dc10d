#include "platform/log/log.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// A scene where nothing walks at load: the navigation service is first asked for later, by the first walker
// a spawner makes, and must still have the scene's mesh (the runner and the game do not differ on this).
TEST(NavMeshWorld, MadeAfterTheSceneLoadedStillBakesThatScene) {
    Log::SetConsoleEnabled(false);
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "scenes");
    std::ofstream(content.File("scenes/Floor.json")) << R"({"objects": [{"name": "Floor",
        "position": [0, -0.5, 0], "scale": [20, 1, 20],
        "components": [{"type": "BoxCollider", "navigationStatic": true}]}]})";
    Engine engine{EngineConfig{content.path().string(), 1}};
    auto& scenes = engine.Service<SceneManager>();
    ASSERT_TRUE(scenes.LoadSceneNow("Floor")) << testing::PrintToString(scenes.lastErrors());
    ASSERT_EQ(engine.FindService<NavMeshWorld>(), nullptr);

    NavMeshWorld& nav = engine.Service<NavMeshWorld>();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_TRUE(nav.SamplePosition({3, 0, 3}, 1).has_value());
}

}  // namespace
}  // namespace platform
