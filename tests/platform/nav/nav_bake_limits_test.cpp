// Navigation-static geometry the bake cannot take: far from the origin, where floats are too coarse for
// Recast's cells, or so wide that its tiles cannot be counted. The bake refuses it naming the object, the
// scene has no navigation mesh and goes on; geometry just inside the bound bakes as usual.
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/box_geometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
namespace {

using testing_support::BoxGeometry;

NavMeshWorld& BakeFloors(Engine& engine, const std::vector<std::pair<std::string, Vector3>>& floors,
                         float size) {
    for (const auto& [name, center] : floors) {
        auto object = std::make_unique<GameObject>(name);
        object->AddComponent<BoxGeometry>().Add(center, {size, 0.2f, size});
        engine.AddRoot(std::move(object));
    }
    auto& world = engine.Service<NavMeshWorld>();
    world.Rebuild();
    return world;
}

TEST(NavBakeLimits, GeometryOutsideTheWorldOrPastTheTileLimitIsRefusedNamingTheObject) {
    Log::SetConsoleEnabled(false);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Vector3>> floors;
        float size;
        const char* expected;
    };
    const Case cases[] = {
        {"a box at x 1e7",
         {{"Ground", {0, 0, 0}}, {"Far Box", {1e7f, 0, 0}}},
         10,
         "Far Box has navigation-static"},
        {"a ground scaled a million times",
         {{"Huge Ground", {0, 0, 0}}},
         1e6f,
         "Huge Ground has navigation-static"},
        {"a ground of more tiles than can be counted",
         {{"Wide Ground", {0, 0, 0}}},
         15000,
         "widest piece is Wide Ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture::Get().Clear();
        Engine engine;
        NavMeshWorld& world = BakeFloors(engine, c.floors, c.size);
        EXPECT_TRUE(LogCapture::Get().Contains(c.expected));
        EXPECT_EQ(world.lastBuild().source, NavMeshWorld::Source::Empty);
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 2).has_value());
        engine.Frame(0.02);
    }
}

TEST(NavBakeLimits, GeometryJustInsideTheBoundBakes) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const float x = NavMeshBuilder::kWorldHalfExtent - 50;
    NavMeshWorld& world = BakeFloors(engine, {{"Edge Floor", {x, 0, 0}}}, 20);
    EXPECT_EQ(world.lastBuild().source, NavMeshWorld::Source::Baked);
    EXPECT_TRUE(NavMesh::SamplePosition({x, 0, 0}, 2).has_value());
}

}  // namespace
}  // namespace platform
