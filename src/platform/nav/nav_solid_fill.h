#pragma once

#include <vector>

struct rcConfig;
class rcContext;
struct rcHeightfield;

namespace platform {

struct NavGeometry;

// Recast rasterises surfaces, not solids: inside a closed box taller than an agent (a building standing on
// the road) it finds a floor with headroom and bakes an unreachable pocket of mesh there. This fills the
// inside of each source's closed shapes: in every column, from a downward-facing surface up to the first
// upward-facing surface of the same source at or above it. Sources are filled one by one, so a building's
// base never pairs with the road it stands on.
//
// `triangles` are the tile's triangle numbers in ascending order, `areas` their walkable marks.
void FillClosedSolids(rcContext& ctx, const NavGeometry& geometry, const std::vector<int>& triangles,
                      const std::vector<unsigned char>& areas, const rcConfig& cfg, rcHeightfield& solid);

}  // namespace platform
