// Every shipped scene loads, and nothing a player meets starts buried in a wall: a car placed inside a
// building sinks and tilts on the first step, a spawn point inside one makes characters nobody can reach, a
// marker inside one cannot be touched.
#include "characters/health_manager.h"
#include "characters/npc_spawner.h"
#include "core/pool_manager.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Vector3;

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GRIDLOCK_CONTENT_DIR "/scenes")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Inside(const BoxCollider& box, const Vector3& world) {
    const Vector3 local = box.transform().InverseTransformPoint(world) - box.center();
    const Vector3 half = box.size() * 0.5f;
    // A point on a face (a marker standing on the ground) is outside.
    constexpr float kMargin = 0.01f;
    return std::abs(local.x) < half.x - kMargin && std::abs(local.y) < half.y - kMargin &&
           std::abs(local.z) < half.z - kMargin;
}

// What a player meets at a place: cars, characters (the player too), spawn and patrol points, markers.
std::vector<GameObject*> PlacedThings(platform::Engine& engine) {
    std::set<GameObject*> found;
    auto add = [&](auto list) {
        for (auto* c : list) found.insert(&c->gameObject());
    };
    add(engine.FindObjectsOfType<platform::VehicleController>(true));
    add(engine.FindObjectsOfType<platform::CharacterController>(true));
    add(engine.FindObjectsOfType<game::HealthManager>(true));
    // A spawner's children are where its character stands and patrols.
    for (game::NPCSpawner* spawner : engine.FindObjectsOfType<game::NPCSpawner>(true)) {
        found.insert(&spawner->gameObject());
        for (const auto& child : spawner->gameObject().children()) found.insert(child.get());
    }
    // Markers and cash at any depth: a level keeps its markers inside its own object.
    // Pickups waiting in a pool stand nowhere yet: the pool places each where it falls.
    const game::PoolManager* pools = game::PoolManager::instance.TryGet();
    auto visit = [&](auto& self, GameObject& object) -> void {
        const bool waiting = pools && pools->IsWaiting(object);
        if (object.tag() == "Destination" || (object.tag() == "Cash" && !waiting)) found.insert(&object);
        for (const auto& child : object.children()) self(self, *child);
    };
    for (const auto& scene : engine.scenes()) {
        for (const auto& root : scene->roots()) visit(visit, *root);
    }
    return {found.begin(), found.end()};
}

class ShippedScene : public testing::TestWithParam<std::string> {};

TEST_P(ShippedScene, LoadsAndPlacesNothingInsideASolidShape) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    auto& scenes = engine.Service<platform::SceneManager>();
    ASSERT_TRUE(scenes.LoadSceneNow(GetParam())) << testing::PrintToString(scenes.lastErrors());
    const std::vector<BoxCollider*> boxes = engine.FindObjectsOfType<BoxCollider>();
    for (GameObject* thing : PlacedThings(engine)) {
        GameObject& own = *thing->root();
        // Its feet and its middle: a body half a metre up is what hits a wall first.
        const Vector3 p = thing->transform().position();
        for (const Vector3& probe : {p + Vector3(0, 0.05f, 0), p + Vector3(0, 0.5f, 0)}) {
            for (const BoxCollider* box : boxes) {
                if (box->isTrigger() || box->gameObject().IsChildOf(own)) continue;
                EXPECT_FALSE(Inside(*box, probe)) << thing->Path() << " at (" << p.x << ", " << p.y << ", "
                                                  << p.z << ") starts inside " << box->gameObject().Path();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedScene, testing::ValuesIn(ShippedScenes()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
