/*
 * Builds a small floor, wall and island world, bakes its navigation mesh, and tells tests whether
 * a point falls within the wall's footprint.
 */
#include "support/nav_test_scene.h"

#include "platform/scene/game_object.h"

#include <cmath>
#include <memory>

namespace testing_support {

platform::NavMeshWorld& NavTestScene::Build(platform::Engine& engine, bool wallIsNavigationStatic) {
    auto ground = std::make_unique<platform::GameObject>("Ground");
    ground->AddComponent<BoxGeometry>()
        .AddFloor(-kHalfFloor, kHalfFloor, -kHalfFloor, kHalfFloor)
        .AddFloor(kIslandCenter.x - 3, kIslandCenter.x + 3, -3, 3);
    engine.AddRoot(std::move(ground));
    auto wall = std::make_unique<platform::GameObject>("Wall");
    auto& box = wall->AddComponent<BoxGeometry>();
    // Add takes a centre and full sizes, hence the doubled half extents: 2 x 3 x 20 m, with the
    // centre at 1.5 so the wall stands on y = 0.
    box.Add({0, 1.5f, 0}, {2 * kWallHalfWidth, 3, 2 * kWallHalfLength});
    box.isNavigationStatic = wallIsNavigationStatic;
    engine.AddRoot(std::move(wall));
    auto& world = engine.Service<platform::NavMeshWorld>();
    // The bake comes last so that it takes in both objects and the wall's static flag.
    world.Rebuild();
    return world;
}

bool NavTestScene::InsideWall(const platform::Vector3& p, float margin) {
    // Height is ignored and the edge counts as outside: at z = 0 with margin 0.5, x = 1.4 is
    // inside and x = 1.5 is not.
    return std::abs(p.x) < kWallHalfWidth + margin && std::abs(p.z) < kWallHalfLength + margin;
}

}  // namespace testing_support
