#pragma once

#include "platform/nav/nav_tile_set.h"

#include <string>

namespace platform {

struct NavGeometry;
struct NavigationSettings;

// Bakes navigation tiles from triangles with Recast. Tiles are independent, so they are baked on several
// threads; the result does not depend on the thread count.
class NavMeshBuilder {
  public:
    // Geometry farther than this from the origin on any axis is refused: floats there are too coarse for
    // Recast's cells, and its rasteriser overruns its buffers.
    static constexpr float kWorldHalfExtent = 20000;  // metres
    // Most tiles a mesh may have: what 32-bit polygon references can address, and a bound on the bake's
    // memory (a ground scaled by a million would ask for billions of bins).
    static constexpr int kMaxTiles = 1 << 14;

    // False with `problem` naming the object when the geometry cannot be baked within the limits above.
    static bool CheckBakeable(const NavGeometry& geometry, const NavigationSettings& settings,
                              std::string& problem);
    // `threads` 0: one per core. An empty geometry, or one CheckBakeable refuses, gives an empty set.
    static NavTileSet Build(const NavGeometry& geometry, const NavigationSettings& settings, int threads = 0);
};

}  // namespace platform
