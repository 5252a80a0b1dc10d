// The generated city as shipped in "Gameplay": traffic keeps to the road, people start where they can walk,
// every level can be walked (or, for a chase, driven) from its start through each of its markers in turn,
// the levels' cars and enemies start where they can drive and walk, and what an objective level brings (a car
// to take, the circle it goes to, enemies and marks) stands where the player can get to it.
#include "characters/enemy_state_manager.h"
#include "characters/health_manager.h"
#include "characters/npc_spawner.h"
#include "core/tag_names.h"
#include "missions/follow_target_level_manager.h"
#include "missions/level_manager.h"
#include "missions/return_car_destination.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_route.h"
#include "vehicles/car_spawner.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

using platform::GameObject;
using platform::Vector3;

std::string At(const Vector3& p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

class City : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform::Log::SetConsoleEnabled(false);
        engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1});
        // The four tests run as four processes: the first bakes the city's mesh, the others load it from a
        // cache beside the test binary, as a second start of the game does.
        engine_->Service<platform::NavMeshWorld>().SetCacheDirectory("city_test_navmesh");
        auto& scenes = engine_->Service<platform::SceneManager>();
        loaded_ = scenes.LoadSceneNow("Gameplay");
    }
    static void TearDownTestSuite() { engine_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(loaded_);
        ASSERT_TRUE(engine_->Service<platform::NavMeshWorld>().hasMesh());
    }

    // The road's surface is at ground level; sidewalks, kerbs and park stand 0.15 m above it, buildings
    // higher.
    static bool OnRoad(const Vector3& p) {
        platform::RaycastHit hit;
        if (!platform::Physics::Raycast(Vector3(p.x, 30, p.z), Vector3(0, -1, 0), &hit, 40)) return false;
        return std::abs(hit.point.y) < 0.02f;
    }

    // On the walkable mesh: a mesh point right under (or at) the position.
    static bool OnNavMesh(const Vector3& p) {
        const auto hit = engine_->Service<platform::NavMeshWorld>().SamplePosition(p, 1.2f);
        if (!hit) return false;
        const Vector3 d = hit->position - p;
        return std::hypot(d.x, d.z) < 0.3f && std::abs(d.y) < 1.2f;
    }

    static std::unique_ptr<platform::Engine> engine_;
    static bool loaded_;
};

std::unique_ptr<platform::Engine> City::engine_;
bool City::loaded_ = false;

TEST_F(City, EveryRouteIsAClosedLoopOnTheRoadWideEnoughForACar) {
    const auto routes = engine_->FindObjectsOfType<platform::WaypointRoute>(true);
    ASSERT_GE(routes.size(), 26u);  // one round every block and one round the city at least
    for (platform::WaypointRoute* route : routes) {
        const std::string name = route->gameObject().Path();
        ASSERT_GE(route->count(), 8u) << name;
        // The loop closes: the last point leads back to the first like any other step, and no step is long
        // enough to cut a corner over a pavement.
        for (size_t i = 0; i < route->count(); ++i) {
            const Vector3 a = route->Point(static_cast<long>(i));
            const Vector3 b = route->Point(static_cast<long>(i) + 1);
            EXPECT_LT(glm::distance(a, b), 25.0f) << name << " waypoint " << i;
            const Vector3 along = glm::normalize(b - a);
            const Vector3 side = Vector3(along.z, 0, -along.x);
            for (float t = 0; t < 1; t += 0.1f) {
                const Vector3 p = a + (b - a) * t;
                // The lane's middle and a car's width either side of it.
                for (float offset : {0.0f, -1.0f, 1.0f}) {
                    EXPECT_TRUE(OnRoad(p + side * offset))
                        << name << " leaves the road near waypoint " << i << " at " << At(p + side * offset);
                }
            }
        }
    }
}

TEST_F(City, CarSpawnPointsStandOnTheirRoutes) {
    const auto spawners = engine_->FindObjectsOfType<game::CarSpawner>(true);
    ASSERT_GE(spawners.size(), 30u);
    for (game::CarSpawner* spawner : spawners) {
        const Vector3 p = spawner->transform().position();
        EXPECT_TRUE(OnRoad(p)) << spawner->gameObject().Path() << " at " << At(p);
        ASSERT_TRUE(spawner->waypointsContainer) << spawner->gameObject().Path();
        EXPECT_LT(glm::distance(Vector3(p.x, 0, p.z), spawner->waypointsContainer->Point(0)), 0.1f)
            << spawner->gameObject().Path() << " is not at its route's first waypoint";
    }
}

TEST_F(City, PeopleStartOnTheWalkableMesh) {
    const auto spawners = engine_->FindObjectsOfType<game::NPCSpawner>(true);
    ASSERT_GE(spawners.size(), 60u);
    int posts = 0;
    for (game::NPCSpawner* spawner : spawners) {
        const GameObject& o = spawner->gameObject();
        EXPECT_TRUE(OnNavMesh(o.transform().position()))
            << o.Path() << " at " << At(o.transform().position());
        // A post's children after the placeholder: where the officer stands and the two patrol points.
        for (size_t i = 1; i < o.children().size(); ++i) {
            const GameObject& point = *o.children()[i];
            EXPECT_TRUE(OnNavMesh(point.transform().position()))
                << point.Path() << " at " << At(point.transform().position());
        }
        posts += o.children().size() > 1;
    }
    EXPECT_GE(posts, 6);
}

TEST_F(City, EveryLevelIsWalkableFromItsStartThroughItsMarkersInOrder) {
    const auto levels = engine_->FindObjectsOfType<game::LevelManager>(true);
    ASSERT_FALSE(levels.empty());
    auto& nav = engine_->Service<platform::NavMeshWorld>();
    for (game::LevelManager* level : levels) {
        const std::string name = level->gameObject().Path();
        ASSERT_TRUE(level->playerStartPos) << name;
        Vector3 from = level->playerStartPos->transform().position();
        EXPECT_TRUE(OnNavMesh(from)) << name << " starts off the mesh at " << At(from);
        // A tail job is driven: its markers stand in the lanes the target drives.
        if (dynamic_cast<game::FollowTargetLevelManager*>(level)) {
            for (size_t i = 0; i < level->destinations.size(); ++i) {
                ASSERT_TRUE(level->destinations[i]) << name << " marker " << i;
                const Vector3 at = level->destinations[i]->transform().position();
                EXPECT_TRUE(OnRoad(at)) << name << " marker " << i << " is off the road at " << At(at);
            }
            continue;
        }
        for (size_t i = 0; i < level->destinations.size(); ++i) {
            ASSERT_TRUE(level->destinations[i]) << name << " marker " << i;
            // A delivery point is reached by car, on the road (the next test).
            if (level->destinations[i]->GetComponent<game::ReturnCarDestination>()) continue;
            // Markers float a metre up; the walker reaches them from the ground below.
            const Vector3 to = level->destinations[i]->transform().position() - Vector3(0, 1, 0);
            EXPECT_TRUE(OnNavMesh(to)) << name << " marker " << i << " is off the mesh at " << At(to);
            platform::NavMeshPath path;
            EXPECT_TRUE(nav.CalculatePath(from, to, path));
            EXPECT_EQ(path.status, platform::NavMeshPathStatus::Complete)
                << name << ": no walk from " << At(from) << " to marker " << i << " at " << At(to);
            from = to;
        }
    }
}

TEST_F(City, WhatALevelBringsStandsWhereThePlayerCanGetToIt) {
    auto& nav = engine_->Service<platform::NavMeshWorld>();
    int cars = 0, characters = 0;
    for (game::LevelManager* level : engine_->FindObjectsOfType<game::LevelManager>(true)) {
        const GameObject& root = level->gameObject();
        const std::string name = root.Path();
        ASSERT_TRUE(level->playerStartPos) << name;
        const Vector3 start = level->playerStartPos->transform().position();
        auto walkable = [&](const Vector3& p, float within) {
            const auto hit = nav.SamplePosition(p, within);
            if (!hit) return false;
            platform::NavMeshPath path;
            return nav.CalculatePath(start, hit->position, path) &&
                   path.status == platform::NavMeshPathStatus::Complete;
        };
        // Enemies run at the player and marks are walked up to: both over the walkable mesh.
        for (game::HealthManager* character : root.GetComponentsInChildren<game::HealthManager>(true)) {
            const Vector3 p = character->transform().position();
            EXPECT_TRUE(OnNavMesh(p))
                << character->gameObject().Path() << " stands off the mesh at " << At(p);
            EXPECT_TRUE(walkable(p, 0.5f))
                << character->gameObject().Path() << " at " << At(p) << " cannot be reached from the start";
            ++characters;
        }
        // The car to take is parked in a lane with the kerb beside it, and the circle it is driven into
        // lies on the road too: the roads make one network, so every lane leads to it.
        bool hasCar = false;
        for (platform::VehicleController* car :
             root.GetComponentsInChildren<platform::VehicleController>(true)) {
            if (car->gameObject().tag() != game::tag_names::kCarToReturn) continue;
            const Vector3 p = car->transform().position();
            EXPECT_TRUE(OnRoad(p)) << car->gameObject().Path() << " is parked off the road at " << At(p);
            EXPECT_TRUE(walkable(p, 3.5f)) << car->gameObject().Path() << " at " << At(p)
                                           << " has no kerb the player can walk to beside it";
            hasCar = true;
            ++cars;
        }
        for (game::ReturnCarDestination* point :
             root.GetComponentsInChildren<game::ReturnCarDestination>(true)) {
            const Vector3 p = point->transform().position();
            EXPECT_TRUE(OnRoad(p)) << point->gameObject().Path() << " is off the road at " << At(p);
            EXPECT_TRUE(hasCar) << name << " has a delivery point but no car tagged "
                                << game::tag_names::kCarToReturn;
        }
    }
    EXPECT_GE(cars, 2);
    EXPECT_GE(characters, 8);
}

// The levels' own cars start on the road (one driven round a route by the waypoint it heads for) or
// parked on a pavement, and their enemies where they can walk to the player: a hunter inside a kerb or
// off the mesh would stand still all level.
TEST_F(City, LevelCarsAndEnemiesStartWhereTheyCanDriveAndWalk) {
    const auto levels = engine_->FindObjectsOfType<game::LevelManager>(true);
    int cars = 0, enemies = 0;
    for (game::LevelManager* level : levels) {
        for (platform::VehicleController* car :
             level->gameObject().GetComponentsInChildren<platform::VehicleController>(true)) {
            const GameObject& o = car->gameObject();
            const Vector3 p = o.transform().position();
            ++cars;
            if (auto* driver = o.GetComponent<platform::AIDriver>(); driver && driver->enabled()) {
                EXPECT_TRUE(OnRoad(p)) << o.Path() << " at " << At(p);
                ASSERT_TRUE(driver->route) << o.Path();
                const Vector3 next = driver->route->Point(driver->startWaypoint);
                EXPECT_LT(glm::distance(Vector3(p.x, 0, p.z), next), 25.0f)
                    << o.Path() << " starts far from the waypoint it heads for, at " << At(next);
            } else {
                EXPECT_TRUE(OnRoad(p) || OnNavMesh(p))
                    << o.Path() << " parked off road and pavement at " << At(p);
            }
        }
        for (game::EnemyStateManager* enemy :
             level->gameObject().GetComponentsInChildren<game::EnemyStateManager>(true)) {
            const Vector3 p = enemy->transform().position();
            ++enemies;
            EXPECT_TRUE(OnNavMesh(p)) << enemy->gameObject().Path() << " at " << At(p);
        }
    }
    EXPECT_GE(cars, 1);
    EXPECT_GE(enemies, 1);
}

}  // namespace
