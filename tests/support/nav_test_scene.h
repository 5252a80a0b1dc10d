#pragma once

#include "platform/math/types.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "support/box_geometry.h"

namespace testing_support {

// The navigation tests' world: a 40 x 40 m floor around the origin (top at y = 0) split by a wall along z
// (x in [-1, 1], z in [-10, 10], 3 m tall), and a 6 x 6 m island at x in [30, 36] that no path reaches.
struct NavTestScene {
    static constexpr float kHalfFloor = 20;
    static constexpr float kWallHalfWidth = 1;
    static constexpr float kWallHalfLength = 10;
    static constexpr platform::Vector3 kIslandCenter{33, 0, 0};

    // Adds the scene to `engine` (the wall on its own object, so tests can change it) and bakes the mesh.
    static platform::NavMeshWorld& Build(platform::Engine& engine, bool wallIsNavigationStatic = true);
    // True when a point lies inside the wall's footprint grown by `margin`.
    static bool InsideWall(const platform::Vector3& p, float margin = 0);
};

}  // namespace testing_support
