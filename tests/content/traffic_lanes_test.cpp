// No character is placed where traffic drives: a spawn point, a post or a patrol point in a lane puts a
// person in front of every car that comes by, and the street turns into a run-down every few seconds.
#include "characters/npc_spawner.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/waypoint_route.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::Vector3;

// A lane is 3.5 m wide and the widest car 2 m: a person this far from a lane's middle stands clear of it.
constexpr float kClearOfLane = 2.5f;  // metres

float DistanceToLeg(Vector3 p, Vector3 a, Vector3 b) {
    p.y = a.y = b.y = 0;
    const Vector3 ab = b - a;
    const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0;
    return glm::distance(p, a + ab * t);
}

TEST(TrafficLanes, NoCharacterIsPlacedInALaneOfAnyShippedScene) {
    platform::Log::SetConsoleEnabled(false);
    int scenesWithTraffic = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GRIDLOCK_CONTENT_DIR "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string scene = entry.path().stem().string();
        platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
        ASSERT_TRUE(engine.Service<platform::SceneManager>().LoadSceneNow(scene)) << scene;
        const auto routes = engine.FindObjectsOfType<platform::WaypointRoute>(true);
        if (routes.empty()) continue;
        ++scenesWithTraffic;
        for (game::NPCSpawner* spawner : engine.FindObjectsOfType<game::NPCSpawner>(true)) {
            std::vector<platform::GameObject*> places{&spawner->gameObject()};
            for (const auto& child : spawner->gameObject().children()) places.push_back(child.get());
            for (platform::GameObject* place : places) {
                const Vector3 p = place->transform().position();
                float nearest = std::numeric_limits<float>::infinity();
                const platform::WaypointRoute* in = nullptr;
                for (const platform::WaypointRoute* route : routes) {
                    for (long k = 0; k < static_cast<long>(route->count()); ++k) {
                        const float d = DistanceToLeg(p, route->Point(k), route->Point(k + 1));
                        if (d < nearest) {
                            nearest = d;
                            in = route;
                        }
                    }
                }
                EXPECT_GE(nearest, kClearOfLane)
                    << scene << ": " << place->Path() << " at (" << p.x << ", " << p.z << ") stands "
                    << nearest << " m from the middle of " << in->gameObject().Path();
            }
        }
    }
    EXPECT_GT(scenesWithTraffic, 0);
}

// Street Lab reads as a street: the navigation mesh that people walk on covers the pavements and the zebra
// crossings, not the road, so along every lane the mesh is only found where a crossing spans it.
TEST(TrafficLanes, StreetLabPeopleReachTheRoadOnlyAtItsCrossings) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    ASSERT_TRUE(engine.Service<platform::SceneManager>().LoadSceneNow("Street Lab"));
    std::vector<const platform::BoxCollider*> crossings;
    for (const platform::BoxCollider* box : engine.FindObjectsOfType<platform::BoxCollider>()) {
        if (box->gameObject().name().starts_with("Crossing ") && box->navigationStatic())
            crossings.push_back(box);
    }
    ASSERT_EQ(crossings.size(), 16u);  // four blocks, one on each side
    auto onCrossing = [&](const Vector3& p) {
        for (const platform::BoxCollider* c : crossings) {
            // The crossings lie square to the axes.
            const Vector3 centre = c->transform().position();
            const Vector3 half = c->transform().lossyScale() * c->size() * 0.5f;
            if (std::abs(p.x - centre.x) <= half.x && std::abs(p.z - centre.z) <= half.z) return true;
        }
        return false;
    };
    const auto routes = engine.FindObjectsOfType<platform::WaypointRoute>();
    ASSERT_FALSE(routes.empty());
    int onMesh = 0, crossed = 0, samples = 0;
    for (const platform::WaypointRoute* route : routes) {
        for (long k = 0; k < static_cast<long>(route->count()); ++k) {
            const Vector3 a = route->Point(k), b = route->Point(k + 1);
            const int steps = std::max(1, static_cast<int>(glm::distance(a, b)));  // about every metre
            for (int i = 0; i < steps; ++i) {
                const Vector3 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
                ++samples;
                const auto hit = platform::NavMesh::SamplePosition(p, 0.5f);
                if (!hit) continue;
                ++onMesh;
                if (onCrossing(hit->position)) {
                    ++crossed;
                } else {
                    ADD_FAILURE() << "people can walk in " << route->gameObject().Path() << " at (" << p.x
                                  << ", " << p.z << ")";
                }
            }
        }
    }
    // Every loop passes four crossings 4 m wide: the mesh is found there and nowhere else on a lane.
    EXPECT_EQ(crossed, onMesh);
    EXPECT_GE(crossed, static_cast<int>(routes.size()) * 4 * 3) << "of " << samples << " points on the lanes";
}

}  // namespace
