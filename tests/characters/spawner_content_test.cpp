// The game's spawner and culler templates work together: the culler's volume reaches a spawner and the
// officer it makes finds its patrol points where it looks for them.
#include "characters/npc_spawner.h"
#include "characters/object_culler.h"
#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using platform::GameObject;

TEST(SpawnerContent, TheCullerTemplateReachesTheSpawnerTemplatesAndAnOfficerSeesItsPatrolPoints) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    auto board = std::make_unique<GameObject>("EventManager");
    board->AddComponent<EventManager>();
    engine.AddRoot(std::move(board));
    const platform::Quaternion none(1, 0, 0, 0);
    GameObject* culler = platform::Instantiate(platform::LoadTemplate("ObjectCuller"), {-200, 0, 0}, none);
    GameObject* police = platform::Instantiate(platform::LoadTemplate("CopSpawner"), {0, 0, 0}, none);
    GameObject* civilians =
        platform::Instantiate(platform::LoadTemplate("CivilianSpawner"), {30, 0, 0}, none);
    ASSERT_TRUE(culler && police && civilians);
    ASSERT_EQ(ObjectCuller::instance.TryGet(), culler->GetComponent<ObjectCuller>());
    NPCSpawner& cop = *police->GetComponent<NPCSpawner>();
    NPCSpawner& civilian = *civilians->GetComponent<NPCSpawner>();
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    EXPECT_FALSE(cop.character);
    EXPECT_FALSE(civilian.character);

    // A city block's reach: standing 20 m from the police spawner and 10 m from the other covers both.
    culler->transform().SetPosition({20, 0, 0});
    for (int i = 0; i < 2; ++i) engine.Frame(0.02);
    ASSERT_TRUE(cop.character);
    ASSERT_TRUE(civilian.character);
    const GameObject& parent = *cop.character->parent();
    ASSERT_GE(parent.children().size(), 3u);
    EXPECT_EQ(parent.GetChild(1)->name(), "Patrol Point A");
    EXPECT_EQ(parent.GetChild(2)->name(), "Patrol Point B");

    culler->transform().SetPosition({-200, 0, 0});
    for (int i = 0; i < 2; ++i) engine.Frame(0.02);
    EXPECT_FALSE(cop.character);
    EXPECT_FALSE(civilian.character);
}

}  // namespace
}  // namespace game::test
