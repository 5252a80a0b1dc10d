#pragma once

#include "platform/nav/nav_tile_set.h"

namespace platform {

struct NavGeometry;
struct NavigationSettings;

// Bakes navigation tiles from triangles with Recast. Tiles are independent, so they are baked on several
// threads; the result does not depend on the thread count.
class NavMeshBuilder {
  public:
    // `threads` 0: one per core. An empty geometry gives an empty set.
    static NavTileSet Build(const NavGeometry& geometry, const NavigationSettings& settings, int threads = 0);
};

}  // namespace platform
